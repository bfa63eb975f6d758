#pragma once

#include <cstdint>
#include <optional>

namespace lapscope {

class ReadOnlyFile;

// A 128-bit digest of a file's bytes: what tells a file from another of the same length.
struct FileDigest {
    uint64_t high = 0;
    uint64_t low = 0;

    bool operator==(const FileDigest&) const = default;
};

// The digest of every byte of the open file, read from start to end by offset, so another
// thread may read the file meanwhile; nothing when no room for hashing is left. Never throws.
std::optional<FileDigest> file_digest(const ReadOnlyFile& file);

}  // namespace lapscope
