#include "dictionary_file.h"

#include "lapscope/data/base/replace_file.h"
#include "tools/link_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace termset {
namespace {

[[noreturn]] void fail_reading(const std::filesystem::path& path)
{
    throw std::runtime_error("Error reading file " + path.string() + ": " + std::strerror(errno));
}

std::string read_whole_file(const std::filesystem::path& path)
{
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

}  // namespace

std::optional<Lines> load_dictionary(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    const std::string text = read_whole_file(path);
    return split_lines(text);
}

std::optional<std::string> save_dictionary(const std::filesystem::path& path, const Lines& lines)
{
    return lapscope::replace_file(link_target::resolved(path), join_lines(lines));
}

}  // namespace termset
