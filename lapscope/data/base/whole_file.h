#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lapscope {

// The bytes of a regular file; nothing when it is missing, is a folder or another kind of
// file, is larger than the whole-file limit, or cannot be read. Never throws: a file from
// outside may be anything.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// The same; when nothing is returned, `failure` says why ("is a folder", "No such file or
// directory", ...), for the caller's log.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::string& failure);

}  // namespace lapscope
