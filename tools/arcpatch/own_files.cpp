#include "own_files.h"

#include "file_io.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace arcpatch {
namespace {

constexpr const char* mark_name = "user.arcpatch";

std::string_view mark_value(OwnFile kind)
{
    return kind == OwnFile::temp_archive ? "temp archive" : "archive copy";
}

void lock(int fd, const std::filesystem::path& path)
{
    if (::flock(fd, LOCK_EX) != 0)
        fail_with_errno("Cannot lock", path);
}

void mark(int fd, OwnFile kind)
{
    const std::string_view value = mark_value(kind);
    ::fsetxattr(fd, mark_name, value.data(), value.size(), 0);  // where it fails the file stays unmarked
}

}  // namespace

bool lock_and_mark(int fd, const std::filesystem::path& path, OwnFile kind)
{
    lock(fd, path);
    if (!is_at_name(fd, path))
        return false;
    mark(fd, kind);
    return true;
}

void lock_and_mark_unnamed(int fd, const std::filesystem::path& path, OwnFile kind)
{
    lock(fd, path);
    mark(fd, kind);
}

bool has_mark(int fd, OwnFile kind)
{
    const std::string_view expected = mark_value(kind);
    std::string value(expected.size() + 1, '\0');  // room for one more: a longer value is no match
    const ssize_t length = ::fgetxattr(fd, mark_name, value.data(), value.size());
    return length >= 0 && std::string_view(value).substr(0, static_cast<std::size_t>(length)) == expected;
}

void remove_mark(int fd)
{
    ::fremovexattr(fd, mark_name);
}

bool is_left_over(int fd, OwnFile kind)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && has_mark(fd, kind);
}

}  // namespace arcpatch
