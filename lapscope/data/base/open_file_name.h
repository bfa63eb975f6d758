#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace lapscope {

// Whether the open file `fd` is the one at `path` now (not a link, not a newer file).
inline bool is_at_name(int fd, const std::filesystem::path& path)
{
    struct stat open_file {};
    struct stat named {};
    return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

}  // namespace lapscope
