#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace arcpatch {

// Bytes [from, to) of the archive as it is now; empty by default.
struct ArchiveRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// Claims temp$$$.mas and writes the new archive to it: `directory`, the old archive's bytes
// `before`, `stored`, the old archive's bytes `after`. Then it takes the archive's place.
// Throws Failure with a printable message; the archive is then as it was.
void rewrite_archive(const std::filesystem::path& archive, std::string_view directory, ArchiveRange before,
                     std::string_view stored, ArchiveRange after);

}  // namespace arcpatch
