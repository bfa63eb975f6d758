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
    return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileNotOpened::Reason reason_for_type(mode_t mode)
{
    return S_ISDIR(mode) ? FileNotOpened::Reason::folder : FileNotOpened::Reason::not_plain;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
    : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
{
    if (descriptor_ < 0) {
        const int error = errno;
        throw FileNotOpened(error == ENOENT ? FileNotOpened::Reason::missing : FileNotOpened::Reason::failed,
                            "cannot open " + path.string() + ": " + std::strerror(error));
    }
    struct stat status {};
    const bool told = fstat(descriptor_, &status) == 0;
    if (told && S_ISREG(status.st_mode))
        return;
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
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        done += static_cast<std::size_t>(read);
    }
    return done;
}

FileStamp ReadOnlyFile::stamp() const
{
    const struct stat status = status_of(descriptor_);
    return {static_cast<int64_t>(status.st_size), nanoseconds(status.st_mtim)};
}

}  // namespace lapscope
