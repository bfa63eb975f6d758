/*
 * Splits paths at either separator and turns file-system paths into Windows-1252 texts for
 * messages.
 */
#include "lapscope/data/text/path_text.h"

#include "lapscope/data/text/windows_1252.h"

namespace lapscope {

namespace {

constexpr std::string_view separators = "/\\";

}  // namespace

std::string folder_of_path(std::string_view path)
{
    std::size_t last = path.find_last_of(separators);
    // The folder keeps its trailing separator, so folder_of_path followed by file_name_of_path
    // gives the path back.
    return last == std::string_view::npos ? std::string{} : std::string(path.substr(0, last + 1));
}

std::string file_name_of_path(std::string_view path)
{
    std::size_t last = path.find_last_of(separators);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string shown_path(const std::filesystem::path& path)
{
    return cp1252_from_utf8(path.string());
}

std::string shown_full_path(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // When the path cannot be made absolute, the path as given is shown rather than nothing.
    return shown_path(error ? path : full);
}

}  // namespace lapscope
