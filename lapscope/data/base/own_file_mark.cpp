#include "lapscope/data/base/own_file_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace lapscope {

namespace {

// Whether `path` names the open file now (not a link, not a newer file).
bool is_at_name(int fd, const std::filesystem::path& path)
{
    struct stat named {};
    struct stat open_file {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open_file) == 0 && named.st_dev == open_file.st_dev &&
           named.st_ino == open_file.st_ino;
}

}  // namespace

void put_mark(int fd, const OwnFileMark& mark)
{
    ::fsetxattr(fd, mark.attribute, mark.value.data(), mark.value.size(), 0);
}

void take_mark_off(int fd, const char* attribute)
{
    ::fremovexattr(fd, attribute);
}

bool is_left_over(int fd, const char* attribute, std::initializer_list<std::string_view> values)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    std::string value(64, '\0');
    const ssize_t length = ::fgetxattr(fd, attribute, value.data(), value.size());
    if (length < 0)
        return false;
    value.resize(static_cast<std::size_t>(length));
    return std::ranges::find(values, std::string_view(value)) != values.end();
}

void remove_if_left_over(const std::filesystem::path& path, const char* attribute,
                         std::initializer_list<std::string_view> values)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && is_left_over(fd, attribute, values) && is_at_name(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace lapscope
