/*
 * Opens an archive for reading and writing under the arcpatch lock, then reads its header and
 * directory records from that one descriptor into a LockedArchive. The checks run in order: the
 * file exists, can be made owner-writable, opens, has a whole header and carries the MAS magic. A
 * missing file gives nothing silently; each later refusal prints why, then print_unchanged, and
 * gives nothing. A directory longer than the file throws Failure instead.
 */
#include "archive_directory.h"

#include "tools/locked_file.h"

#include <fcntl.h>

#include <cerrno>

namespace arcpatch {
namespace {

void print_header_failure(std::ostream& out, int error_number)
{
    out << "Unable to open file to read header. This file is probably not a valid Quillet-2001 MAS "
           "file. (Error #"
        << error_number << ")\n";
}

void print_not_supported(std::ostream& out)
{
    out << "Sorry, only CUBEMAS 4.10 (Quillet-2002) files are supported.\n";
}

}  // namespace

void print_unchanged(std::ostream& out, const std::filesystem::path& archive)
{
    out << archive.string() << " is unchanged.\n";
}

std::optional<LockedArchive> load_archive_directory(const std::filesystem::path& archive, std::ostream& out)
{
    std::error_code error;
    // With an error code, a file whose status cannot be read also counts as missing.
    if (!std::filesystem::exists(archive, error))
        return std::nullopt;
    if (!make_owner_writable(archive)) {
        out << "This file appears to be on a read-only medium (like a CD-ROM) \n"
               "so importing is not possible and will be disabled.\n";
        print_unchanged(out, archive);
        return std::nullopt;
    }

    // Waits while another run holds the lock, saying so. On failure, errno still holds the reason
    // printed below.
    const int fd = locked_file::open_locked(archive, O_RDWR, locked_file::say_waiting(out, archive, "arcpatch"));
    if (fd < 0) {
        print_header_failure(out, errno);
        print_unchanged(out, archive);
        return std::nullopt;
    }
    LockedArchive locked{File::adopt(fd, archive), {}};
    ArchiveDirectory& directory = locked.directory;
    try {
        // A short read means the file is too small for a header, so it is reported as unsupported
        // rather than as a read error.
        if (locked.file.read(directory.header.data(), header_size) < header_size) {
            print_not_supported(out);
            print_unchanged(out, archive);
            return std::nullopt;
        }
        directory.archive_length = locked.file.size();
    } catch (const Failure& failure) {
        print_header_failure(out, failure.error_number());
        print_unchanged(out, archive);
        return std::nullopt;
    }
    if (!has_mas_magic(directory.header)) {
        print_not_supported(out);
        print_unchanged(out, archive);
        return std::nullopt;
    }

    const std::int64_t count = entry_count(directory.header);
    // Zero or a negative count gives an archive with no records, which the import then reports as
    // holding no entries.
    if (count <= 0)
        return locked;
    const auto directory_length = static_cast<std::int64_t>(record_size) * count;
    // The directory must fit between the header and the file's end, compared in 64 bits: 3 records
    // need 3 × record_size bytes after header_size.
    if (directory_length > directory.archive_length - static_cast<std::int64_t>(header_size))
        throw Failure(archive.string() + " is shorter than its directory of " + std::to_string(count) + " entries.");
    std::string records(static_cast<std::size_t>(directory_length), '\0');
    if (locked.file.read(records.data(), records.size()) < records.size())
        throw Failure(archive.string() + " became shorter while its directory was read.");
    for (std::int64_t i = 0; i < count; ++i)
        directory.records.push_back(parse_record(records.data() + record_size * i));
    return locked;
}

}  // namespace arcpatch
