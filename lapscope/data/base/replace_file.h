#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lapscope/data/base/kept_permissions.h"

namespace lapscope {

// Writes `bytes` to a new file in the folder of `target` and renames it over `target`, so the
// target holds either its old content or all of the new one, never a part. The new file is
// private while it is written and then given the old one's permissions (the mode with
// `set_mode`) where it may be (see KeptPermissions). A link at `target` is replaced, not written
// through. The new file is locked and marked while it bears its scratch name (see
// own_file_mark.h): what a killed save of `target` left beside it goes first, and any other file
// of the folder stays. Returns why it failed (the target then is as it was), or nothing when the
// file was written.
std::optional<std::string> replace_file(const std::filesystem::path& target, std::string_view bytes,
                                        const ModeSetter& set_mode = ::fchmod);

}  // namespace lapscope
