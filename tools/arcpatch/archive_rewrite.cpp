#include "archive_rewrite.h"

#include "file_io.h"
#include "tools/link_target.h"

#include <fcntl.h>

namespace arcpatch {
namespace {

const std::filesystem::path temp_archive = "temp$$$.mas";

bool is_same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

void write_temp_archive(const std::filesystem::path& archive, std::string_view directory,
                        ArchiveRange before, std::string_view stored, ArchiveRange after) {
    const File source(archive, O_RDONLY);
    File temp(temp_archive, O_WRONLY | O_CREAT | O_TRUNC);
    try {
        temp.write(directory);
        source.copy_range_to(temp, before.from, before.to);
        temp.write(stored);
        source.copy_range_to(temp, after.from, after.to);
        temp.sync_and_close();
    } catch (const Failure&) {
        remove_quietly(temp_archive);
        throw;
    }
}

// rename() cannot cross file systems: a copy in the archive's own folder can be renamed there.
void move_by_copy_beside(const std::filesystem::path& from, const std::filesystem::path& to) {
    const File source(from, O_RDONLY);
    File copy = File::create_unique(to.string() + ".");
    try {
        copy.set_mode(source.mode());
        source.copy_range_to(copy, 0, source.size());
        copy.sync_and_close();
        std::error_code error;
        std::filesystem::rename(copy.path(), to, error);
        if (error)
            throw Failure("Cannot rename " + copy.path().string() + ": " + error.message());
    } catch (const Failure&) {
        remove_quietly(copy.path());
        throw;
    }
}

// Renames over the archive, never deleting it first, so it is whole whatever fails. An archive
// reached through a symbolic link is replaced where it lies, and the link stays.
void move_over_archive(const std::filesystem::path& archive) {
    const std::filesystem::path target = link_target::resolved(archive);
    std::error_code error;
    std::filesystem::rename(temp_archive, target, error);
    if (!error)
        return;
    try {
        move_by_copy_beside(temp_archive, target);
    } catch (const Failure& failure) {
        remove_quietly(temp_archive);
        throw Failure("Unable to replace " + archive.string() + " by " + temp_archive.string() + " (" +
                      failure.what() + "); the archive is unchanged.");
    }
    remove_quietly(temp_archive);
}

} // namespace

void rewrite_archive(const std::filesystem::path& archive, std::string_view directory,
                     ArchiveRange before, std::string_view stored, ArchiveRange after) {
    if (is_same_file(archive, temp_archive))
        throw Failure("The archive cannot be patched while it is temp$$$.mas in the current folder.");
    write_temp_archive(archive, directory, before, stored, after);
    move_over_archive(archive);
}

} // namespace arcpatch
