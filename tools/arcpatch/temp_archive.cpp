#include "temp_archive.h"

#include "own_files.h"
#include "tools/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace arcpatch {
namespace {

// Tries that another run spoilt by making, taking or giving up the name between two of our
// steps: after this many, it is busy. A wait for another run's turn is no spoilt try.
constexpr int claim_attempts = 20;
// A run locks and marks the file it has just made within this; an unmarked one that looks the
// same after it is not a run's.
constexpr auto settle_time = std::chrono::milliseconds(50);

// Device and inode; both zero where they cannot be read.
using FileId = std::pair<dev_t, ino_t>;

std::string held_message(const std::filesystem::path& temp)
{
    return "temp$$$.mas in " + temp.parent_path().string() +
           " is in use by another arcpatch run; nothing was changed. Try again when it has finished.";
}

std::string foreign_message(const std::filesystem::path& temp)
{
    return temp.string() +
           " is not a left-over of an arcpatch run of yours; arcpatch does not remove it, so nothing was changed. "
           "Move it away and try again.";
}

[[noreturn]] void fail(std::string_view action, const std::filesystem::path& path)
{
    const int error_number = errno;
    throw Failure(std::string(action) + " " + path.string() + ": " + std::strerror(error_number), error_number);
}

// The existing temp$$$.mas locked for this run, after waiting while another run holds it; -1
// when it is gone meanwhile.
int open_existing(const std::filesystem::path& temp, const std::function<void()>& on_wait)
{
    const int fd = locked_file::open_locked(temp, O_RDWR | O_NOFOLLOW | O_NONBLOCK, on_wait);
    if (fd < 0 && errno == ELOOP)
        throw Failure(temp.string() + " is a symbolic link; arcpatch does not write through it, so nothing was "
                                      "changed. Remove the link and try again.");
    if (fd < 0 && errno != ENOENT)
        fail("Cannot open", temp);
    return fd;
}

FileId file_id(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return {};
    return {status.st_dev, status.st_ino};
}

// A file made by this run at `temp`, locked and marked by it. A run looking at it before it is
// locked lets go at once.
File claim(const std::filesystem::path& temp, const std::function<void()>& on_wait)
{
    bool said_waiting = false;
    FileId unmarked_before{};
    int spoilt_tries = 0;
    while (spoilt_tries < claim_attempts) {
        if (const int made = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            made >= 0) {
            File file = File::adopt(made, temp);
            if (lock_and_mark(file.descriptor(), temp, OwnFile::temp_archive))
                return file;
            ++spoilt_tries;
            continue;
        }
        if (errno != EEXIST)
            fail("Cannot create", temp);
        bool waited = false;
        const int fd = open_existing(temp, [&] {
            waited = true;
            if (!std::exchange(said_waiting, true))
                on_wait();
        });
        spoilt_tries += waited ? 0 : 1;
        if (fd < 0)
            continue;  // gone meanwhile: moved over its archive by the run we waited for, say
        if (!is_at_name(fd, temp)) {
            ::close(fd);  // another run's file, renamed or taken over before our lock
            continue;
        }
        if (is_left_over(fd, OwnFile::temp_archive)) {
            const bool removed = ::unlink(temp.c_str()) == 0;
            const int error_number = errno;
            ::close(fd);
            errno = error_number;
            if (!removed)
                fail("Cannot remove the left-over", temp);
            continue;
        }
        // Not marked: either a run has only just made it, or it is not arcpatch's at all.
        const FileId seen = file_id(fd);
        ::close(fd);
        if (seen != FileId{} && seen == unmarked_before)
            throw Failure(foreign_message(temp));
        unmarked_before = seen;
        std::this_thread::sleep_for(settle_time);
    }
    throw Failure(held_message(temp));
}

}  // namespace

std::filesystem::path temp_archive_path()
{
    return std::filesystem::current_path() / "temp$$$.mas";
}

TempArchive::TempArchive(const std::filesystem::path& name, const std::function<void()>& on_wait)
    : file_(claim(name, on_wait))
{
}

TempArchive::~TempArchive()
{
    remove();
}

void TempArchive::remove()
{
    file_.remove_if_at_name();
}

bool TempArchive::rename_over(const std::filesystem::path& target, RenameFunction rename)
{
    if (!is_at_name(file_.descriptor(), path()) || rename(path().c_str(), target.c_str()) != 0)
        return false;
    remove_mark(file_.descriptor());  // the new archive is no left-over
    return true;
}

}  // namespace arcpatch
