#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace lapscope {

// The file a name read from a file (a layout's picture or notes) stands for inside `folder`;
// "\" and "/" both separate folders. Nothing when the name is empty or could lead outside the
// folder: an absolute name, a drive ("C:"), or a ".." step.
std::optional<std::filesystem::path> file_inside_folder(const std::filesystem::path& folder, std::string_view name);

}  // namespace lapscope
