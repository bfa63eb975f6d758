#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lapscope {

// A 128-bit digest of a file's bytes: what tells a file from another of the same length.
struct FileDigest {
    uint64_t high = 0;
    uint64_t low = 0;

    bool operator==(const FileDigest&) const = default;
};

// The digest of every byte of the file at `path`, read from start to end; nothing when it
// cannot be opened. Never throws.
std::optional<FileDigest> file_digest(const std::filesystem::path& path);

}  // namespace lapscope
