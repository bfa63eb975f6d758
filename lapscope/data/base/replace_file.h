#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lapscope/data/base/kept_permissions.h"

namespace lapscope {

// Writes `bytes` to a new file in the folder of `target` and renames it over `target`, so the
// target holds either its old content or all of the new one, never a part. The new file is
// given the old one's group and mode (the mode with `set_mode`) where it may be, and keeps its
// own otherwise. A link at `target` is replaced, not written through. Temporaries of `target` that a
// killed save left beside it go first; any other file of the folder stays. Returns why it
// failed (the target then is as it was), or nothing when the file was written.
std::optional<std::string> replace_file(const std::filesystem::path& target, std::string_view bytes,
                                        ModeSetter set_mode = ::fchmod);

}  // namespace lapscope
