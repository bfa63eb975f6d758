#pragma once

// Path texts: splitting them where both "/" and "\" count as separators (paths come from the
// simulator's files and from the ranking service in either form), and showing them.

#include <filesystem>
#include <string>
#include <string_view>

namespace lapscope {

// Up to and including the last separator ("a\b/c.lap" gives "a\b/"); empty without one.
std::string folder_of_path(std::string_view path);

// After the last separator; the whole path without one.
std::string file_name_of_path(std::string_view path);

// A path as the user wrote it, for a message: the file system's names are UTF-8, shown texts
// Windows-1252.
std::string shown_path(const std::filesystem::path& path);
// The same, made absolute first, so that a name in the current folder says where it is.
std::string shown_full_path(const std::filesystem::path& path);

}  // namespace lapscope
