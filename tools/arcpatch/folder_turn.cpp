/*
 * Takes an exclusive flock on the folder's own descriptor. A non-blocking try comes first, so
 * `on_wait` runs only when another holder has the lock, and then a blocking wait follows; both
 * retry on EINTR. The descriptor is adopted before locking, so every path that returns nothing
 * closes it. The lock lasts as long as FolderTurn keeps that File open.
 */
#include "folder_turn.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace arcpatch {
namespace {

int lock_folder(int fd, int how)
{
    int result = 0;
    do
        result = ::flock(fd, how);
    while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

std::optional<FolderTurn> FolderTurn::take(const std::filesystem::path& folder, const std::function<void()>& on_wait)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    File opened = File::adopt(fd, folder);
    if (lock_folder(fd, LOCK_EX | LOCK_NB) == 0)
        return FolderTurn(std::move(opened));
    if (errno != EWOULDBLOCK)
        return std::nullopt;
    on_wait();
    if (lock_folder(fd, LOCK_EX) != 0)
        return std::nullopt;
    return FolderTurn(std::move(opened));
}

}  // namespace arcpatch
