/*
 * Marks, recognises and removes a run's scratch files: a file counts as a left-over only when it
 * is a plain file of this user's, carries the attribute with an expected value, can be locked at
 * once and still sits at the name it was found under.
 */
#include "lapscope/data/base/own_file_mark.h"

#include "lapscope/data/base/open_file_name.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace lapscope {

namespace {

void remove_if_left_over(const std::filesystem::path& path, const char* attribute,
                         std::initializer_list<std::string_view> values)
{
    // O_NOFOLLOW leaves a link at a scratch name unopened, and O_NONBLOCK keeps a FIFO put there
    // from holding the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    // A failed lock means a live run holds the file; the name is checked again after the lock, so
    // a file that has left its scratch name by then is not unlinked.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && is_left_over(fd, attribute, values) && is_at_name(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace

// Flags 0 create the attribute or replace its value; a failure is ignored.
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
    // A value longer than 64 bytes does not fit, fgetxattr fails, and the file is taken for no
    // left-over.
    std::string value(64, '\0');
    const ssize_t length = ::fgetxattr(fd, attribute, value.data(), value.size());
    if (length < 0)
        return false;
    value.resize(static_cast<std::size_t>(length));
    return std::ranges::find(values, std::string_view(value)) != values.end();
}

void remove_left_overs(const std::filesystem::path& folder,
                       const std::function<bool(std::string_view name)>& is_scratch_name, const char* attribute,
                       std::initializer_list<std::string_view> values)
{
    std::error_code error;
    // A folder that cannot be listed, or an error while listing it, ends the sweep quietly.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (is_scratch_name(entry->path().filename().string()))
            remove_if_left_over(entry->path(), attribute, values);
}

}  // namespace lapscope
