/*
 * Puts a new archive in place by copying a source file beside the target under a unique, locked
 * and marked name, then renaming it over the target. It also removes such copies that killed runs
 * left. Any Failure while copying or renaming removes the copy if it still has its name.
 * remove_left_over_copies scans the target's folder and removes only files of the copy's name form
 * that it can lock at once and that still carry the mark.
 */
#include "copy_beside.h"

#include "lapscope/data/base/stale_temporaries.h"
#include "own_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <system_error>

namespace arcpatch {
namespace {

// "game.mas.arcpatch-" for the archive game.mas; the unique characters follow.
std::string copy_prefix(const std::filesystem::path& target)
{
    // The prefix is the whole file name. is_copy_name then requires exactly unique_name_characters
    // letters or digits after it.
    return target.filename().string() + ".arcpatch-";
}

bool is_copy_name(std::string_view name, std::string_view prefix)
{
    return lapscope::has_random_part(name, prefix, unique_name_characters,
                                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Locked without waiting before it is looked at: a copy a run still holds is that run's.
void remove_if_left_over(const std::filesystem::path& path)
{
    // O_NOFOLLOW skips a symbolic link of that name, and O_NONBLOCK keeps a FIFO of that name from
    // blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    const File copy = File::adopt(fd, path);
    // A copy a live run holds fails the non-waiting lock and stays. is_at_name makes sure the path
    // still names this file before it is unlinked.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && is_left_over(fd, OwnFile::archive_copy) && is_at_name(fd, path))
        ::unlink(path.c_str());
}

}  // namespace

void move_by_copy_beside(const File& source, const std::filesystem::path& target,
                         const lapscope::KeptPermissions& permissions, const RunSeams& seams)
{
    File copy = File::create_unique(target.parent_path() / copy_prefix(target));
    try {
        // The copy is locked and marked before any data goes in, so a run killed while writing
        // leaves a file the next run can tell as its own.
        if (!lock_and_mark(copy.descriptor(), copy.path(), OwnFile::archive_copy))
            throw Failure(copy.path().string() + " was moved away while it was being written.");
        const std::int64_t size = source.size();
        source.copy_range_to(copy, 0, size / 2);
        seams.at_step(Step::copy_beside_part_written);
        source.copy_range_to(copy, size / 2, size);
        permissions.give_to(copy.descriptor());  // only now: made private, and writes clear set-id bits
        copy.sync();
        std::error_code error;
        // One rename, so the target is either the old archive or the whole new one.
        std::filesystem::rename(copy.path(), target, error);
        if (error)
            throw Failure("Cannot rename " + copy.path().string() + ": " + error.message());
        remove_mark(copy.descriptor());  // the new archive is no left-over
    } catch (const Failure&) {
        copy.remove_if_at_name();
        throw;
    }
}

void remove_left_over_copies(const std::filesystem::path& target)
{
    const std::string prefix = copy_prefix(target);
    std::error_code error;
    // An error ends the scan quietly: a folder that cannot be read has nothing removed from it.
    for (std::filesystem::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
         entry.increment(error))
        if (is_copy_name(entry->path().filename().string(), prefix))
            remove_if_left_over(entry->path());
}

}  // namespace arcpatch
