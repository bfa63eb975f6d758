#pragma once

// How lapscope reads a translation dictionary (telem.dic): key = value lines, "//" starts a
// comment anywhere in a line, control characters count as blanks, a key or value may stand in
// double quotes, keys ignore letter case and the first matching line counts.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lapscope {

// The value of the first line whose key equals `key`; none when no line does or the file
// cannot be read. Reads only up to that line.
std::optional<std::string> find_dictionary_entry(const std::filesystem::path& dictionary, std::string_view key);

}  // namespace lapscope
