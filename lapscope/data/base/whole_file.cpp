#include "lapscope/data/base/whole_file.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "lapscope/data/base/chosen_values.h"

namespace lapscope {

namespace {

namespace fs = std::filesystem;

// Why `path` is no file to read whole; empty when it is one, with its size in `size`.
std::string unreadable_kind(const fs::path& path, std::uintmax_t& size)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error)
        return error.message();
    if (fs::is_directory(status))
        return "is a folder";
    if (!fs::is_regular_file(status))
        return "is not a regular file";
    size = fs::file_size(path, error);
    if (error)
        return error.message();
    if (size > chosen::whole_file_limit)
        return "is larger than " + std::to_string(chosen::whole_file_limit) + " bytes";
    return {};
}

std::optional<std::string> read_bytes(const fs::path& path, std::uintmax_t size, std::string& failure)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        failure = std::generic_category().message(errno);
        return std::nullopt;
    }
    // Read in pieces, so a file that grows after the size check still stops at the limit;
    // stream reads turn a failing read into the bad state instead of an exception.
    std::string bytes;
    bytes.reserve(size);  // one piece of memory, unless the file grows meanwhile
    std::array<char, 64 * 1024> piece;
    while (file.read(piece.data(), piece.size()) || file.gcount() > 0) {
        bytes.append(piece.data(), static_cast<std::size_t>(file.gcount()));
        if (bytes.size() > chosen::whole_file_limit) {
            failure = "grew past " + std::to_string(chosen::whole_file_limit) + " bytes while being read";
            return std::nullopt;
        }
    }
    if (file.bad()) {
        failure = "could not be read to its end";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> read_whole_file(const fs::path& path, std::string& failure)
{
    std::uintmax_t size = 0;
    failure = unreadable_kind(path, size);
    if (!failure.empty())
        return std::nullopt;
    try {
        return read_bytes(path, size, failure);
    } catch (const std::exception& error) {  // out of memory, or a stream error let through
        failure = error.what();
        return std::nullopt;
    }
}

std::optional<std::string> read_whole_file(const fs::path& path)
{
    std::string ignored;
    return read_whole_file(path, ignored);
}

}  // namespace lapscope
