/*
 * Opens plain files for positional reading, tells why a path could not be opened, and stamps files
 * by length and modification time. The constructor checks the type of the descriptor it opened;
 * read_at loops over pread so that short reads do not end a read early; stamp and stamp_at share
 * stamp_of, one on the open file, the other on whatever the path names now.
 */
#include "lapscope/data/base/read_only_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lapscope {

namespace {

struct stat status_of(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        throw std::runtime_error(std::string("cannot tell a file's status: ") + std::strerror(errno));
    return status;
}

int64_t nanoseconds(const timespec& time)
{
    // Seconds are widened to 64 bits before the multiplication, so times past 2038 do not
    // overflow.
    return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileStamp stamp_of(const struct stat& status)
{
    return {static_cast<int64_t>(status.st_size), nanoseconds(status.st_mtim)};
}

// What is not a plain file is named by its kind; what else the system has is not told apart.
FileNotOpened::Reason reason_for_type(mode_t mode)
{
    if (S_ISDIR(mode))
        return FileNotOpened::Reason::folder;
    if (S_ISFIFO(mode))
        return FileNotOpened::Reason::fifo;
    if (S_ISSOCK(mode))
        return FileNotOpened::Reason::socket;
    // Character and block devices both count as a device.
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileNotOpened::Reason::device;
    // A link cannot reach here from the constructor, since fstat describes what was opened.
    return FileNotOpened::Reason::failed;
}

// Why `path` could not be opened. A socket cannot be opened at all (ENXIO): what the path names
// then is looked at to say so.
FileNotOpened::Reason reason_for_error(int error, const std::filesystem::path& path)
{
    if (error == ENOENT)
        return FileNotOpened::Reason::missing;
    struct stat status {};
    if (error == ENXIO && stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
        return FileNotOpened::Reason::socket;
    return FileNotOpened::Reason::failed;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
    : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
{
    if (descriptor_ < 0) {
        // errno is kept before reason_for_error, whose stat call could change it.
        const int error = errno;
        throw FileNotOpened(reason_for_error(error, path),
                            "cannot open " + path.string() + ": " + std::strerror(error));
    }
    struct stat status {};
    const bool told = fstat(descriptor_, &status) == 0;
    // A status that cannot be told is refused like a file of the wrong kind.
    if (told && S_ISREG(status.st_mode))
        return;
    // A throwing constructor runs no destructor, so the descriptor is closed here before the
    // throw.
    close(descriptor_);
    throw FileNotOpened(told ? reason_for_type(status.st_mode) : FileNotOpened::Reason::failed,
                        path.string() + " is no plain file that can be read");
}

ReadOnlyFile::~ReadOnlyFile()
{
    close(descriptor_);
}

std::size_t ReadOnlyFile::read_at(int64_t offset, uint8_t* into, std::size_t size) const
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t read = pread(descriptor_, into + done, size - done,
                                   static_cast<off_t>(offset) + static_cast<off_t>(done));
        // A read cut off by a signal is retried from the same point.
        if (read < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and a negative count an error; both end the read with the
        // bytes done so far, which may be none.
        if (read <= 0)
            break;
        done += static_cast<std::size_t>(read);
    }
    return done;
}

FileStamp ReadOnlyFile::stamp() const
{
    return stamp_of(status_of(descriptor_));
}

std::optional<FileStamp> stamp_at(const std::filesystem::path& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return stamp_of(status);
}

}  // namespace lapscope
