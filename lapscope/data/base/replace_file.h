#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lapscope {

// Writes `bytes` to a new file in the folder of `target` and renames it over `target`, so the
// target holds either its old content or all of the new one, never a part; the new file keeps
// the old one's permissions. A link at `target` is replaced, not written through. Temporaries
// of this writer that a killed run left in the folder go first. Returns why it failed (the
// target then is as it was), or nothing when the file was written.
std::optional<std::string> replace_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace lapscope
