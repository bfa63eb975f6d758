#pragma once

// Fuzz inputs for readers that take a path: the bytes go into a file of a private folder
// (lapscope::ScratchFolder) made once for the whole run.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

// Replaces `file` (making its folder) with the `size` bytes at `data`; returns its path.
inline std::filesystem::path write_input_file(const std::filesystem::path& file, const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}
