#pragma once

// A file that two runs may rewrite at once (an archive, a dictionary) is changed by one run at a
// time: a run locks the file itself before it reads it and keeps the lock until its new file
// has taken the old one's place. A run that waited must then start again on the file the name
// holds now, since the one it waited on has been replaced. Header-only, shared by the tools.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace locked_file {

namespace detail {

// Whether `path` (links followed) names the open file `fd` now.
inline bool names_open_file(const std::filesystem::path& path, int fd)
{
    struct stat named {};
    struct stat open_file {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open_file) == 0 && named.st_dev == open_file.st_dev &&
           named.st_ino == open_file.st_ino;
}

inline int lock_waiting(int fd)
{
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    return result;
}

inline void close_keeping_errno(int fd)
{
    const int error_number = errno;
    ::close(fd);
    errno = error_number;
}

}  // namespace detail

// Opens the file `path` names (links followed) with `flags` and locks it against every other
// run that opens it this way. When another run holds it, `on_wait` runs once and this run waits
// for its turn. The descriptor returned is of the file the name holds once the lock is taken;
// closing it releases the lock. -1, with errno, when the file cannot be opened or locked.
inline int open_locked(const std::filesystem::path& path, int flags, const std::function<void()>& on_wait)
{
    bool waited = false;
    for (;;) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                detail::close_keeping_errno(fd);
                return -1;
            }
            if (!waited && on_wait)
                on_wait();
            waited = true;
            if (detail::lock_waiting(fd) != 0) {
                detail::close_keeping_errno(fd);
                return -1;
            }
        }
        if (detail::names_open_file(path, fd))
            return fd;
        ::close(fd);  // replaced while we waited: start again on the new file
    }
}

// The `on_wait` of a tool's run on `file`: one line that says another run of `tool` is changing
// it, flushed at once, since the run may wait a long time after it.
inline std::function<void()> say_waiting(std::ostream& out, const std::filesystem::path& file, std::string_view tool)
{
    return [&out, file, tool = std::string(tool)] {
        out << file.string() << " is being changed by another " << tool << " run; waiting until it has finished."
            << std::endl;
    };
}

}  // namespace locked_file
