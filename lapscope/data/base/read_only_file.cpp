#include "lapscope/data/base/read_only_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lapscope {

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path) : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (descriptor_ < 0)
        throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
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

int64_t ReadOnlyFile::size() const
{
    struct stat status {};
    if (fstat(descriptor_, &status) != 0)
        throw std::runtime_error(std::string("cannot tell a file's length: ") + std::strerror(errno));
    return static_cast<int64_t>(status.st_size);
}

}  // namespace lapscope
