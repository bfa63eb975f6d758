#pragma once

#include "file_io.h"
#include "mas_format.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace arcpatch {

// What the program holds of an archive while it works: header, records and length.
struct ArchiveDirectory {
    HeaderBytes header{};
    std::vector<DirectoryRecord> records;
    std::int64_t archive_length = 0;

    std::int64_t directory_end() const { return static_cast<std::int64_t>(header_size + record_size * records.size()); }
};

// The archive a run changes: open for reading and writing and locked against every other
// arcpatch run until it is closed, with the directory read from that same open file. The run
// copies the old data from it too, so what it copies is what the directory describes.
struct LockedArchive {
    File file;
    ArchiveDirectory directory;
};

// Makes the archive writable, locks it and reads its header and directory. While another run
// changes the archive it says so and waits, then reads what that run left. Prints why and gives
// nothing when the archive cannot be written, opened or is no MAS 4.10 archive; throws Failure
// when the file is shorter than its directory.
std::optional<LockedArchive> load_archive_directory(const std::filesystem::path& archive, std::ostream& out);

// The line that ends every run that changed nothing, after the line that says why.
void print_unchanged(std::ostream& out, const std::filesystem::path& archive);

}  // namespace arcpatch
