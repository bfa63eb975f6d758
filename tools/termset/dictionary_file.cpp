/*
 * Keeps a dictionary's file descriptor open from load until the LockedDictionary is destroyed,
 * reading the whole text through that descriptor once open_locked has returned it. Lines are
 * parsed once at load; callers edit them through lines(), and save writes them back with
 * replace_file while the descriptor is still open. Moving hands the descriptor over, so only one
 * object ever closes it.
 */
#include "dictionary_file.h"

#include "lapscope/data/base/replace_file.h"
#include "tools/link_target.h"
#include "tools/locked_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace termset {
namespace {

[[noreturn]] void fail_reading(const std::filesystem::path& path)
{
    throw std::runtime_error("Error reading file " + path.string() + ": " + std::strerror(errno));
}

std::string read_whole_file(int fd, const std::filesystem::path& path)
{
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried; any other error throws with errno's text, and
        // a read of zero bytes ends the file.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail_reading(path);
        if (got == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace

std::optional<LockedDictionary> LockedDictionary::load(const std::filesystem::path& path,
                                                       const std::function<void()>& on_wait)
{
    std::error_code error;
    // The error_code overload does not throw; when existence cannot be checked, the file counts as
    // missing and load returns nothing.
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    const int fd = locked_file::open_locked(path, O_RDONLY, on_wait);
    if (fd < 0)
        fail_reading(path);
    LockedDictionary dictionary(fd, path);
    dictionary.lines_ = split_lines(read_whole_file(fd, path));
    return dictionary;
}

LockedDictionary::LockedDictionary(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path))
{
}

// The moved-from object is left holding -1, so its destructor closes nothing.
LockedDictionary::LockedDictionary(LockedDictionary&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , path_(std::move(other.path_))
    , lines_(std::move(other.lines_))
{
}

LockedDictionary::~LockedDictionary()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::string> LockedDictionary::save() const
{
    // Resolves the path given to load, so a link's target is replaced rather than the link itself.
    return lapscope::replace_file(link_target::resolved(path_), join_lines(lines_));
}

}  // namespace termset
