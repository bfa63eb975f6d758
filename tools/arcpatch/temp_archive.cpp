#include "temp_archive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace arcpatch {
namespace {

// Each failed attempt means another run made, took or gave up the name in between: after
// this many, it is busy.
constexpr int claim_attempts = 20;

std::string held_message(const std::filesystem::path& temp)
{
    return "temp$$$.mas in " + temp.parent_path().string() +
           " is in use by another arcpatch run; nothing was changed. Try again when it has finished.";
}

// Whether the descriptor's file is the one at `path` now (not a link, not a newer file).
bool is_at_name(int fd, const std::filesystem::path& path)
{
    struct stat open_file {};
    struct stat named {};
    return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

[[noreturn]] void fail(std::string_view action, const std::filesystem::path& path)
{
    const int error_number = errno;
    throw Failure(std::string(action) + " " + path.string() + ": " + std::strerror(error_number), error_number);
}

int open_existing(const std::filesystem::path& temp)
{
    const int fd = ::open(temp.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP)
        throw Failure(temp.string() + " is a symbolic link; arcpatch does not write through it, so nothing was "
                                      "changed. Remove the link and try again.");
    if (fd < 0 && errno != ENOENT)
        fail("Cannot open", temp);
    return fd;
}

// A killed run's leftover, now locked by us: a plain file of this user, removed so the next
// attempt makes a fresh one.
void remove_leftover(int fd, const std::filesystem::path& temp)
{
    struct stat leftover {};
    if (::fstat(fd, &leftover) != 0)
        fail("Cannot read the attributes of", temp);
    if (!S_ISREG(leftover.st_mode) || leftover.st_uid != ::geteuid())
        throw Failure(temp.string() + " is not a file of yours; arcpatch leaves it alone, so nothing was changed.");
    if (::unlink(temp.c_str()) != 0)
        fail("Cannot remove the left-over", temp);
}

// A descriptor of a file made by this run at `temp` and locked by it.
int claim(const std::filesystem::path& temp)
{
    for (int attempt = 0; attempt < claim_attempts; ++attempt) {
        int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const bool created = fd >= 0;
        if (!created && errno != EEXIST)
            fail("Cannot create", temp);
        if (!created && (fd = open_existing(temp)) < 0)
            continue;  // gone meanwhile
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error_number = errno;
            ::close(fd);
            if (error_number == EWOULDBLOCK)
                throw Failure(held_message(temp));
            errno = error_number;
            fail("Cannot lock", temp);
        }
        if (created && is_at_name(fd, temp))
            return fd;
        // Not ours to keep: another run's file that was renamed or taken over before our lock,
        // or a leftover that nobody holds.
        try {
            if (!created && is_at_name(fd, temp))
                remove_leftover(fd, temp);
        } catch (const Failure&) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    }
    throw Failure(held_message(temp));
}

}  // namespace

std::filesystem::path temp_archive_path()
{
    return std::filesystem::current_path() / "temp$$$.mas";
}

TempArchive::TempArchive(const std::filesystem::path& name) : file_(File::adopt(claim(name), name))
{
}

TempArchive::~TempArchive()
{
    remove();
}

void TempArchive::remove()
{
    if (file_.is_open() && is_at_name(file_.descriptor(), path()))
        ::unlink(path().c_str());
}

std::error_code TempArchive::rename_over(const std::filesystem::path& target)
{
    if (!is_at_name(file_.descriptor(), path()))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    std::error_code error;
    std::filesystem::rename(path(), target, error);
    return error;
}

}  // namespace arcpatch
