#include "temp_archive.h"

#include "lapscope/data/base/kept_permissions.h"
#include "own_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace arcpatch {
namespace {

// Tries that another run spoilt by making, taking or giving up the name between two of our
// steps: after this many, it is busy. A wait for another run's turn is no spoilt try.
constexpr int claim_attempts = 20;
// A run that makes temp$$$.mas at its name (where the file system cannot make unnamed files)
// locks and marks it within this; an unmarked one that looks the same after it is not a run's.
constexpr auto settle_time = std::chrono::milliseconds(50);
// How often a run waiting for its turn at temp$$$.mas looks at it again.
constexpr auto turn_poll_interval = std::chrono::milliseconds(50);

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

std::string not_waited_for_message(const std::filesystem::path& temp)
{
    return temp.string() +
           " is held by another run and is not marked as an arcpatch run's new archive (it may be the archive "
           "another run is changing); arcpatch does not wait for it, so nothing was changed. Try again when that run "
           "has finished.";
}

// The existing temp$$$.mas, open but not locked; nothing when it is gone meanwhile.
std::optional<File> open_existing(const std::filesystem::path& temp)
{
    const int fd = ::open(temp.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP)
        throw Failure(temp.string() + " is a symbolic link; arcpatch does not write through it, so nothing was "
                                      "changed. Remove the link and try again.");
    if (fd < 0 && errno != ENOENT)
        fail_with_errno("Cannot open", temp);
    if (fd < 0)
        return std::nullopt;
    return File::adopt(fd, temp);
}

// How this run's turn at the existing temp$$$.mas went.
enum class Turn {
    taken,           // this run holds its lock
    gone,            // it left the name meanwhile: moved over its archive by the run we waited for, say
    not_waited_for,  // another holds it that may itself be waiting (see take_turn)
};

// Locks the existing temp$$$.mas, open as `fd`, waiting while another run writes its new archive
// there: that run waits for nothing more, so the wait ends. Any other holder is not waited for:
// a run whose archive this file is (a user's archive named temp$$$.mas, say) may be waiting for
// this run's archive, and then neither would ever go on. The holder is looked at again and again
// rather than waited for in flock, since what it holds the file for may change meanwhile.
Turn take_turn(int fd, const std::filesystem::path& temp, const std::function<void()>& on_wait)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            fail_with_errno("Cannot lock", temp);
        if (!is_at_name(fd, temp))
            return Turn::gone;
        if (!has_mark(fd, OwnFile::temp_archive))
            return Turn::not_waited_for;
        on_wait();
        std::this_thread::sleep_for(turn_poll_interval);
    }
    return Turn::taken;
}

FileId file_id(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return {};
    return {status.st_dev, status.st_ino};
}

// An existing temp$$$.mas that keeps this run from claiming the name: no run has marked it.
struct Unmarked {
    FileId id;
    bool held;  // by another, which this run does not wait for
};

// Looks at the existing temp$$$.mas, waiting for the turn while a run writes its new archive
// there. Nothing when the name is to be tried again at once: the file has left it, or it was a
// left-over and is removed. The file is closed again on return.
std::optional<Unmarked> look_at(File existing, const std::function<void()>& on_wait)
{
    const int fd = existing.descriptor();
    const std::filesystem::path& temp = existing.path();
    const Turn turn = take_turn(fd, temp, on_wait);
    if (turn == Turn::gone || (turn == Turn::taken && !is_at_name(fd, temp)))
        return std::nullopt;  // another run's file, renamed or taken over before our lock
    if (turn == Turn::taken && is_left_over(fd, OwnFile::temp_archive)) {
        if (::unlink(temp.c_str()) != 0)
            fail_with_errno("Cannot remove the left-over", temp);
        return std::nullopt;
    }
    return Unmarked{file_id(fd), turn == Turn::not_waited_for};
}

// Whether `error_number`, from making an unnamed file, says that the file system cannot make
// one (some network and older ones do not).
bool cannot_make_unnamed(int error_number)
{
    return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

// Links `unnamed` to `temp` once it is locked and marked, never over what stands there. Nothing
// when the name is taken.
std::optional<File> link_to_name(File unnamed, const std::filesystem::path& temp, const RunSeams& seams)
{
    lock_and_mark_unnamed(unnamed.descriptor(), temp, OwnFile::temp_archive);
    // Linking by descriptor (AT_EMPTY_PATH) needs a capability; its /proc entry does not.
    const std::string by_descriptor = "/proc/self/fd/" + std::to_string(unnamed.descriptor());
    if (::linkat(AT_FDCWD, by_descriptor.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno == EEXIST)
            return std::nullopt;
        fail_with_errno("Cannot create", temp);
    }
    seams.at_step(Step::temp_archive_made);
    return unnamed;
}

// Made at `temp`, then locked and marked: a run that looks at it meanwhile finds it unmarked.
// Nothing when the name is taken, or when the file is moved away before it is locked.
std::optional<File> make_at_name(const std::filesystem::path& temp, const RunSeams& seams)
{
    const int made = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            lapscope::private_file_mode);
    if (made < 0 && errno != EEXIST)
        fail_with_errno("Cannot create", temp);
    if (made < 0)
        return std::nullopt;
    File file = File::adopt(made, temp);
    seams.at_step(Step::temp_archive_made);
    if (!lock_and_mark(file.descriptor(), temp, OwnFile::temp_archive))
        return std::nullopt;
    return file;
}

// temp$$$.mas made by this run, locked and marked: before it appears at its name where the file
// system can make unnamed files, just after elsewhere. Nothing when the name is taken.
std::optional<File> make(const std::filesystem::path& temp, const RunSeams& seams)
{
    const int unnamed = ::open(temp.parent_path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, lapscope::private_file_mode);
    if (unnamed >= 0)
        return link_to_name(File::adopt(unnamed, temp), temp, seams);
    if (!cannot_make_unnamed(errno))
        fail_with_errno("Cannot create", temp);
    return make_at_name(temp, seams);
}

// A file made by this run at `temp`, locked and marked by it. A run looking at one made at the
// name before it is locked lets go at once.
File claim(const std::filesystem::path& temp, const std::function<void()>& on_wait, const RunSeams& seams)
{
    bool said_waiting = false;
    FileId unmarked_before{};
    int spoilt_tries = 0;
    while (spoilt_tries < claim_attempts) {
        if (std::optional<File> made = make(temp, seams))
            return std::move(*made);
        std::optional<File> existing = open_existing(temp);
        if (!existing) {
            ++spoilt_tries;
            continue;
        }
        bool waited = false;
        const std::optional<Unmarked> unmarked = look_at(std::move(*existing), [&] {
            waited = true;
            if (!std::exchange(said_waiting, true))
                on_wait();
        });
        spoilt_tries += waited ? 0 : 1;
        if (!unmarked)
            continue;
        // Either a run has only just made it at its name, or it is no new archive of arcpatch's.
        if (unmarked->id != FileId{} && unmarked->id == unmarked_before)
            throw Failure(unmarked->held ? not_waited_for_message(temp) : foreign_message(temp));
        unmarked_before = unmarked->id;
        std::this_thread::sleep_for(settle_time);
    }
    throw Failure(held_message(temp));
}

}  // namespace

std::filesystem::path temp_archive_path()
{
    return std::filesystem::current_path() / "temp$$$.mas";
}

TempArchive::TempArchive(const std::filesystem::path& name, const std::function<void()>& on_wait, const RunSeams& seams)
    : file_(claim(name, on_wait, seams))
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
