#pragma once

// Key = value text files such as telemetry.cfg beside the program. "//" starts a comment
// anywhere in a line, control characters count as blanks, keys ignore letter case, the last
// line with the key counts, and a value in double quotes loses them.

#include <filesystem>
#include <string>
#include <string_view>

namespace lapscope {

// The value of `key` in the file at `path`; empty when the key or the file is absent.
std::string read_key_from_file(const std::filesystem::path& path, std::string_view key);

// The value of `key` in the program folder's telemetry.cfg.
std::string read_config_value(const std::filesystem::path& program_folder, std::string_view key);

}  // namespace lapscope
