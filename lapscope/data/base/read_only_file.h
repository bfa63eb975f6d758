#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace lapscope {

// A file opened for reading at any offset. Several threads may read one file at once: no read
// moves a shared position.
class ReadOnlyFile {
public:
    // Throws std::runtime_error when the file cannot be opened.
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Reads up to `size` bytes from `offset` into `into`; fewer only where the file ends or
    // cannot be read further.
    std::size_t read_at(int64_t offset, uint8_t* into, std::size_t size) const;
    // The length of the file opened, whatever its path names by now. Throws std::runtime_error
    // when the system cannot tell it.
    int64_t size() const;

private:
    int descriptor_;
};

}  // namespace lapscope
