#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>

namespace lapscope {

class ReadOnlyFile;

// A 128-bit digest of a file's bytes: what tells a file from another of the same length.
struct FileDigest {
    uint64_t high = 0;
    uint64_t low = 0;

    bool operator==(const FileDigest&) const = default;
};

// The digest of the open file's first `length` bytes (fewer where it ends first), read from start
// to end by offset, so another thread may read the file meanwhile. Nothing when no room for
// hashing is left, or when `stop` is requested before the digest is done. Never throws.
std::optional<FileDigest> file_digest(const ReadOnlyFile& file, int64_t length, std::stop_token stop = {});

}  // namespace lapscope
