#include "archive_beside.h"

#include "lapscope/data/base/file_name_limit.h"
#include "lapscope/data/base/kept_permissions.h"
#include "lapscope/data/base/stale_temporaries.h"
#include "own_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace arcpatch {
namespace {

constexpr std::string_view name_mark = ".arcpatch-";
// Names tried beside the archive before the folder counts as one where no file can be made.
constexpr int name_attempts = 100;

// "game.mas.arcpatch-" for the archive game.mas; the unique characters follow.
std::string beside_prefix(const std::filesystem::path& target)
{
    const std::string name = target.filename().string();
    return lapscope::name_part_that_fits(target.parent_path(), name, name_mark.size() + unique_name_characters) +
           std::string(name_mark);
}

bool is_beside_name(std::string_view name, std::string_view prefix)
{
    return lapscope::has_random_part(name, prefix, unique_name_characters,
                                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A name beside `target` that no other run is likely to pick: its prefix and unique letters and
// digits, as mkstemp makes them.
std::filesystem::path new_name_beside(const std::filesystem::path& target)
{
    static constexpr std::string_view characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    std::string name = beside_prefix(target);
    for (std::size_t i = 0; i < unique_name_characters; ++i)
        name += characters[pick(generator)];
    return target.parent_path() / name;
}

// What `place` makes of the first new name beside `target` that is free: it gives nothing with
// errno EEXIST for a name that is taken. Nothing, with errno, when it fails otherwise or every
// name tried is taken.
std::optional<File> at_free_name_beside(const std::filesystem::path& target,
                                        const std::function<std::optional<File>(const std::filesystem::path&)>& place)
{
    for (int attempt = 0; attempt < name_attempts; ++attempt) {
        std::optional<File> placed = place(new_name_beside(target));
        if (placed || errno != EEXIST)
            return placed;
    }
    return std::nullopt;
}

// temp$$$.mas moved beside `target`; nothing when it cannot be moved there (from another file
// system, say).
std::optional<File> moved_beside(TempArchive& temp, const std::filesystem::path& target, RenameFunction move)
{
    return at_free_name_beside(target, [&](const std::filesystem::path& name) { return temp.move_to(name, move); });
}

// A new file beside `target`, private, locked and marked: named once it is, where the file system
// can make unnamed files.
File new_file_beside(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.parent_path();
    std::optional<File> unnamed = make_unnamed(folder, OwnFile::archive_copy, folder);
    if (!unnamed) {
        File made = File::create_unique(folder / beside_prefix(target));
        if (!lock_and_mark(made.descriptor(), made.path(), OwnFile::archive_copy))
            throw Failure(made.path().string() + " was moved away while it was being written.");
        return made;
    }
    std::optional<File> linked = at_free_name_beside(target, [&](const std::filesystem::path& name) {
        return link_to_name(*unnamed, name) ? std::optional<File>(std::move(*unnamed).at_name(name)) : std::nullopt;
    });
    if (!linked)
        throw Failure("Cannot write in the folder " + folder.string() + ": every name tried is taken.");
    return std::move(*linked);
}

File copied_beside(const File& source, const std::filesystem::path& target, const RunSeams& seams)
{
    File copy = new_file_beside(target);
    try {
        const std::int64_t size = source.size();
        source.copy_range_to(copy, 0, size / 2);
        seams.at_step(Step::copy_beside_part_written);
        source.copy_range_to(copy, size / 2, size);
    } catch (const Failure&) {
        copy.remove_if_at_name();
        throw;
    }
    return copy;
}

// The permissions are read from the archive only now: a change its owner made while this run
// waited stands. Given after the last write, since a write clears set-id bits.
void take_place(File& beside, const File& archive, const std::filesystem::path& target, const RunSeams& seams)
{
    seams.at_step(Step::new_archive_beside);
    const lapscope::KeptPermissions permissions(archive.descriptor(), archive.status());
    if (const std::optional<std::string> refused = permissions.give_to(beside.descriptor()))
        throw Failure(*refused);
    beside.sync();
    seams.at_step(Step::new_archive_given_permissions);
    if (std::rename(beside.path().c_str(), target.c_str()) != 0)
        fail_with_errno("Cannot rename", beside.path());
    disown(beside.descriptor());  // the new archive is no left-over
}

}  // namespace

void replace_from_beside(TempArchive& temp, const File& archive, const std::filesystem::path& target,
                         const RunSeams& seams)
{
    std::optional<File> moved = moved_beside(temp, target, seams.rename);
    File beside = moved ? std::move(*moved) : copied_beside(temp.file(), target, seams);
    try {
        take_place(beside, archive, target, seams);
    } catch (const Failure&) {
        beside.remove_if_at_name();
        throw;
    }
}

void remove_left_over_copies(const std::filesystem::path& target)
{
    const std::string prefix = beside_prefix(target);
    remove_left_overs(target.parent_path(), [&prefix](std::string_view name) { return is_beside_name(name, prefix); });
}

}  // namespace arcpatch
