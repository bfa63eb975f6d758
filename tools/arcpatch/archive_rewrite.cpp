#include "archive_rewrite.h"

#include "archive_beside.h"
#include "temp_archive.h"
#include "tools/link_target.h"

namespace arcpatch {
namespace {

// temp$$$.mas stays private: the archive's permissions come only beside the archive.
void write_temp_archive(const File& archive, File& temp, const NewArchive& content, const RunSeams& seams)
{
    temp.write(content.directory);
    archive.copy_range_to(temp, content.before.from, content.before.to);
    seams.at_step(Step::temp_archive_part_written);
    temp.write(content.stored);
    archive.copy_range_to(temp, content.after.from, content.after.to);
    temp.sync();
}

// Renames over the archive, never deleting it first, so it is whole whatever fails. An archive
// reached through a symbolic link is replaced where it lies, and the link stays. temp$$$.mas
// keeps its mark until it has left the current folder: a run killed meanwhile leaves a left-over
// that the next run takes over.
void move_over_archive(const File& archive, TempArchive& temp, const RunSeams& seams)
{
    try {
        replace_from_beside(temp, archive, link_target::resolved(archive.path()), seams);
    } catch (const Failure& failure) {
        throw Failure("Unable to replace " + archive.path().string() + " by temp$$$.mas (" + failure.what() + ").");
    }
}

// Flushed at once: the run may wait for a long time after it.
void print_waiting(std::ostream& out, const std::filesystem::path& temp)
{
    out << "temp$$$.mas in " << temp.parent_path().string()
        << " is in use by another arcpatch run; waiting until it has finished." << std::endl;
}

}  // namespace

void rewrite_archive(const File& archive, const NewArchive& content, std::ostream& out, const RunSeams& seams)
{
    const std::filesystem::path name = temp_archive_path();
    TempArchive temp(
        name, [&] { print_waiting(out, name); }, seams);
    write_temp_archive(archive, temp.file(), content, seams);
    seams.at_step(Step::archive_about_to_be_replaced);
    move_over_archive(archive, temp, seams);
}

}  // namespace arcpatch
