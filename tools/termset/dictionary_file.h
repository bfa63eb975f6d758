#pragma once

#include "dictionary_lines.h"

#include <filesystem>
#include <optional>
#include <string>

namespace termset {

// The file's lines; nothing when it does not exist. Throws std::runtime_error when it exists
// but cannot be read.
std::optional<Lines> load_dictionary(const std::filesystem::path& path);

// Writes the lines to a new file beside the dictionary and renames it over the old one, so a
// failure leaves the old contents. A symbolic link stays: the file it points to is replaced.
// Returns why writing failed, or nothing.
std::optional<std::string> save_dictionary(const std::filesystem::path& path, const Lines& lines);

}  // namespace termset
