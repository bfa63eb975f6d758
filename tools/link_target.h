#pragma once

// Rewriting a file that is reached through a symbolic link: the new file has to take the place
// of the file the link points to, in that file's folder, so the link stays and shows the new
// content. Header-only, shared by the tools.

#include <filesystem>
#include <system_error>

namespace link_target {

// The file `path` names once every link on the way is followed; `path` itself when that cannot
// be worked out, so the caller's own open or rename reports the failure.
inline std::filesystem::path resolved(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target;
}

}  // namespace link_target
