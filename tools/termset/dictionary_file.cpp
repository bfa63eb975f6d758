#include "dictionary_file.h"

#include "tools/link_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace termset {
namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The new file keeps the old one's permissions, as writing over it would have.
bool write_new_file(int fd, const std::filesystem::path& old_file, std::string_view content) {
    struct stat status {};
    return ::stat(old_file.c_str(), &status) == 0 && ::fchmod(fd, status.st_mode & 07777) == 0 &&
           write_all(fd, content) && ::fsync(fd) == 0;
}

[[noreturn]] void fail_reading(const std::filesystem::path& path) {
    throw std::runtime_error("Error reading file " + path.string() + ": " + std::strerror(errno));
}

std::string read_whole_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail_reading(path);
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error_number = errno;
            ::close(fd);
            errno = error_number;
            fail_reading(path);
        }
        if (got == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

} // namespace

std::optional<Lines> load_dictionary(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    const std::string text = read_whole_file(path);
    return split_lines(text);
}

bool save_dictionary(const std::filesystem::path& path, const Lines& lines) {
    const std::filesystem::path target = link_target::resolved(path);
    std::string temp_name = target.string() + ".XXXXXX";
    const int fd = ::mkostemp(temp_name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write_new_file(fd, target, join_lines(lines));
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temp_name.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temp_name.c_str());
    return false;
}

} // namespace termset
