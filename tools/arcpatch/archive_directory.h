#pragma once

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

// Makes the archive writable and reads its header and directory. Prints why and gives nothing
// when the archive cannot be written, opened or is no MAS 4.10 archive; throws Failure when the
// file is shorter than its directory.
std::optional<ArchiveDirectory> load_archive_directory(const std::filesystem::path& archive, std::ostream& out);

}  // namespace arcpatch
