#include "archive_rewrite.h"

#include "file_io.h"
#include "temp_archive.h"
#include "tools/link_target.h"

#include <fcntl.h>

namespace arcpatch {
namespace {

void write_temp_archive(const std::filesystem::path& archive, File& temp, std::string_view directory,
                        ArchiveRange before, std::string_view stored, ArchiveRange after)
{
    const File source(archive, O_RDONLY);
    temp.write(directory);
    source.copy_range_to(temp, before.from, before.to);
    temp.write(stored);
    source.copy_range_to(temp, after.from, after.to);
    temp.sync();
}

// rename() cannot cross file systems: a copy in the archive's own folder can be renamed there.
void move_by_copy_beside(const File& source, const std::filesystem::path& to)
{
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
void move_over_archive(const std::filesystem::path& archive, TempArchive& temp)
{
    const std::filesystem::path target = link_target::resolved(archive);
    if (!temp.rename_over(target))
        return;
    try {
        move_by_copy_beside(temp.file(), target);
        temp.remove();
    } catch (const Failure& failure) {
        throw Failure("Unable to replace " + archive.string() + " by temp$$$.mas (" + failure.what() +
                      "); the archive is unchanged.");
    }
}

}  // namespace

void rewrite_archive(const std::filesystem::path& archive, std::string_view directory, ArchiveRange before,
                     std::string_view stored, ArchiveRange after)
{
    TempArchive temp;
    write_temp_archive(archive, temp.file(), directory, before, stored, after);
    move_over_archive(archive, temp);
}

}  // namespace arcpatch
