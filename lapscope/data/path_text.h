#pragma once

// Splitting path texts where both "/" and "\" count as separators: paths come from the
// simulator's files and from the ranking service in either form.

#include <string>
#include <string_view>

namespace lapscope {

// Up to and including the last separator ("a\b/c.lap" gives "a\b/"); empty without one.
std::string folder_of_path(std::string_view path);

// After the last separator; the whole path without one.
std::string file_name_of_path(std::string_view path);

} // namespace lapscope
