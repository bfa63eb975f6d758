#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lapscope {

// The bytes of a file; nothing when it is missing or cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

} // namespace lapscope
