#include "temp_archive.h"

#include "lapscope/data/base/kept_permissions.h"
#include "own_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>

namespace arcpatch {
namespace {

// Tries that another run spoilt by making, taking or giving up the name between two of our
// steps: after this many, it is busy. A wait for another run's turn is no spoilt try.
constexpr int claim_attempts = 20;
// A run that makes temp$$$.mas at its name (where the file system cannot make unnamed files)
// locks and marks it within this; a file that keeps this run out and looks the same after it
// is no run's that is about to begin.
constexpr auto settle_time = std::chrono::milliseconds(50);
// How often a run waiting for its turn at temp$$$.mas looks at it again.
constexpr auto turn_poll_interval = std::chrono::milliseconds(50);

// Device and inode.
using FileId = std::pair<dev_t, ino_t>;

FileId file_id(const struct stat& status)
{
    return {status.st_dev, status.st_ino};
}

std::string held_message(const std::filesystem::path& temp)
{
    return "temp$$$.mas in " + temp.parent_path().string() +
           " is in use by another arcpatch run. Try again when it has finished.";
}

std::string foreign_message(const std::filesystem::path& temp)
{
    return temp.string() +
           " is not a left-over of an arcpatch run of yours; arcpatch does not remove it. Move it away and try "
           "again.";
}

std::string not_waited_for_message(const std::filesystem::path& temp)
{
    return temp.string() +
           " is held by another run and is not marked as an arcpatch run's new archive (it may be the archive "
           "another run is changing); arcpatch does not wait for it. Try again when that run has finished.";
}

std::string user_name(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? std::string(entry->pw_name) : "with id " + std::to_string(uid);
}

std::string other_users_message(const std::filesystem::path& temp, uid_t owner)
{
    const std::string owner_name = user_name(owner);
    return "temp$$$.mas in " + temp.parent_path().string() + " belongs to user " + owner_name +
           " and no run is using it (it may be left by a run of theirs that was killed); arcpatch removes only "
           "your own. Ask " +
           owner_name + " to remove it, or run arcpatch from another folder.";
}

std::string unknown_holder_message(const std::filesystem::path& temp, uid_t owner)
{
    return "temp$$$.mas in " + temp.parent_path().string() + " belongs to user " + user_name(owner) +
           ", and arcpatch needs /proc to tell whether a run of theirs is using it. Try again when it is gone, or "
           "run arcpatch from another folder.";
}

std::string link_message(const std::filesystem::path& temp)
{
    return temp.string() + " is a symbolic link; arcpatch does not write through it. Remove the link and try again.";
}

// The status of what stands at temp$$$.mas; nothing when the name is free again.
std::optional<struct stat> status_at_name(const std::filesystem::path& temp)
{
    struct stat status {};
    if (::lstat(temp.c_str(), &status) != 0) {
        if (errno != ENOENT)
            fail_with_errno("Cannot open", temp);
        return std::nullopt;
    }
    if (S_ISLNK(status.st_mode))
        throw Failure(link_message(temp));
    return status;
}

// What keeps this run from making temp$$$.mas, and what it says if it keeps it out for good.
struct Blocker {
    FileId id;
    std::string message;
};

// What a look at the file at temp$$$.mas comes to: the name is to be tried again at once (the
// file has left it, another run has just taken it, or it was a left-over and is gone), a live
// run holds it and this run waits, or it blocks this run.
enum class Retry { now, after_wait };
using Look = std::variant<Retry, Blocker>;

// Whether the name holds a file other than the one of `status` now, or none.
bool name_changed(const std::filesystem::path& temp, const struct stat& status)
{
    const std::optional<struct stat> now = status_at_name(temp);
    return !now || file_id(*now) != file_id(status);
}

// What a run that holds the file of `status` means for this one: it waits for a live run, and
// never for a run that holds the file for anything else. Nothing when nobody holds it.
std::optional<Look> look_at_holder(Holder holder, const std::filesystem::path& temp, const struct stat& status)
{
    switch (holder) {
    case Holder::live_run:
        return Retry::after_wait;
    case Holder::other:
        return Blocker{file_id(status), not_waited_for_message(temp)};
    case Holder::nobody:
        break;
    }
    return std::nullopt;
}

// A file of this user's, of `status`: opened and asked. A left-over that no run holds is removed.
Look look_at_own(const std::filesystem::path& temp, const struct stat& status)
{
    const int fd = ::open(temp.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || name_changed(temp, status)))
        return Retry::now;
    if (fd < 0)
        fail_with_errno("Cannot open", temp);
    const File existing = File::adopt(fd, temp);
    if (!is_at_name(fd, temp))
        return Retry::now;
    if (const std::optional<Look> held = look_at_holder(holder_of_open(fd, temp), temp, status))
        return *held;
    if (!is_left_over(fd) || !is_at_name(fd, temp))
        return Blocker{file_id(status), foreign_message(temp)};
    if (::unlink(temp.c_str()) != 0)
        fail_with_errno("Cannot remove the left-over", temp);
    return Retry::now;
}

// Another user's file, of `status`, which only they may open: asked of the kernel's table of locks.
Look look_at_others(const std::filesystem::path& temp, const struct stat& status)
{
    const std::optional<Holder> holder = holder_in_lock_table(status);
    if (!holder)
        return Blocker{file_id(status), unknown_holder_message(temp, status.st_uid)};
    if (const std::optional<Look> held = look_at_holder(*holder, temp, status))
        return *held;
    return Blocker{file_id(status), other_users_message(temp, status.st_uid)};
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
    std::optional<File> unnamed = make_unnamed(temp.parent_path(), OwnFile::temp_archive, temp);
    if (!unnamed)
        return make_at_name(temp, seams);
    if (!link_to_name(*unnamed, temp))
        return std::nullopt;
    seams.at_step(Step::temp_archive_made);
    return unnamed;
}

void wait_for_live_run(const std::function<void()>& on_wait)
{
    on_wait();
    std::this_thread::sleep_for(turn_poll_interval);
}

// A file made by this run at `temp`, locked and marked by it. With the folder's turn nobody else
// makes it meanwhile; what stands there is looked at all the same, since a run that cannot take
// the turn may hold it.
File claim(const std::filesystem::path& temp, const std::function<void()>& on_wait, const RunSeams& seams)
{
    std::optional<FileId> blocked_before;
    int spoilt_tries = 0;
    while (spoilt_tries < claim_attempts) {
        if (std::optional<File> made = make(temp, seams))
            return std::move(*made);
        const std::optional<struct stat> status = status_at_name(temp);
        if (!status) {
            ++spoilt_tries;
            continue;
        }
        const Look look = status->st_uid == ::geteuid() ? look_at_own(temp, *status) : look_at_others(temp, *status);
        if (const Retry* retry = std::get_if<Retry>(&look)) {
            if (*retry == Retry::now)
                ++spoilt_tries;
            else
                wait_for_live_run(on_wait);
            continue;
        }
        ++spoilt_tries;
        // Either a run has only just made it at its name, or it keeps this run out for good.
        const Blocker& blocker = std::get<Blocker>(look);
        if (blocker.id == blocked_before)
            throw Failure(blocker.message);
        blocked_before = blocker.id;
        std::this_thread::sleep_for(settle_time);
    }
    throw Failure(held_message(temp));
}

// `action` the first time only.
std::function<void()> once(const std::function<void()>& action)
{
    return [action, done = std::make_shared<bool>(false)] {
        if (!std::exchange(*done, true))
            action();
    };
}

}  // namespace

std::filesystem::path temp_archive_path()
{
    return std::filesystem::current_path() / "temp$$$.mas";
}

TempArchive::TempArchive(const std::filesystem::path& name, const std::function<void()>& on_wait, const RunSeams& seams)
    : say_waiting_(once(on_wait))
    , turn_(FolderTurn::take(name.parent_path(), say_waiting_))
    , file_(claim(name, say_waiting_, seams))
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

std::optional<File> TempArchive::move_to(const std::filesystem::path& name, RenameFunction move)
{
    if (!is_at_name(file_.descriptor(), path())) {
        errno = ENOENT;
        return std::nullopt;
    }
    if (move(path().c_str(), name.c_str()) != 0)
        return std::nullopt;
    return std::move(file_).at_name(name);
}

}  // namespace arcpatch
