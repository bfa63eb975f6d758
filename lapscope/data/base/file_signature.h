#pragma once

// File signatures: twelve digits, four groups of three, each group a number 0..255 with
// leading zeros, computed from a file's content with the key of chosen_values.h. They name
// the simulator files carried in a telemetry file (known_files.h) and seal lap files.

#include <filesystem>
#include <string>
#include <string_view>

namespace lapscope {

// Over the bytes of the file at `path`, skipping a first line that begins with "CHECK" (a lap
// file's checksum line). A file that cannot be read signs as an empty one.
std::string binary_file_signature(const std::filesystem::path& path);

// The same over bytes in memory, so a writer can seal content before it is written.
std::string binary_signature(std::string_view bytes);

// Over the meaningful lines of a text file: letter case, blanks at the line ends, "//"
// comments, empty lines, lines that begin with a control character and the player's
// "semiauto" line do not change it. A file that cannot be read signs as an empty one.
std::string text_file_signature(const std::filesystem::path& path);

}  // namespace lapscope
