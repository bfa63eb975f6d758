#include "own_files.h"

#include "lock_table.h"

#include "lapscope/data/base/kept_permissions.h"
#include "lapscope/data/base/own_file_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace arcpatch {
namespace {

constexpr const char* mark_name = "user.arcpatch";

// The byte a live run locks besides its flock ("arcpatch" read as a number): far past the end of
// any archive, so the lock stops no read or write.
constexpr off_t live_run_byte = 0x6172637061746368;

std::string_view mark_value(OwnFile kind)
{
    return kind == OwnFile::temp_archive ? "temp archive" : "archive copy";
}

// Where an unnamed file is linked to its name from: without /proc it cannot be, but by a
// capability the user may not have.
const std::filesystem::path open_files_folder = "/proc/self/fd";

struct flock live_run_range(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = live_run_byte;
    range.l_len = 1;
    return range;
}

// A lock on the open file itself (fcntl's open file description lock), not on the process, so it
// lasts as long as the flock and goes with it.
int set_live_run_lock(int fd, short type)
{
    struct flock range = live_run_range(type);
    return ::fcntl(fd, F_OFD_SETLK, &range);
}

bool has_live_run_lock(int fd)
{
    struct flock range = live_run_range(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

void lock(int fd, const std::filesystem::path& path)
{
    if (::flock(fd, LOCK_EX) != 0)
        fail_with_errno("Cannot lock", path);
    // Where the file system has no such locks the file is only flocked: other runs then see it held,
    // but not as a run's new archive, and do not wait for it.
    set_live_run_lock(fd, F_WRLCK);
}

void mark(int fd, OwnFile kind)
{
    lapscope::put_mark(fd, {mark_name, mark_value(kind)});
}

}  // namespace

std::optional<File> make_unnamed(const std::filesystem::path& folder, OwnFile kind,
                                 const std::filesystem::path& shown_as)
{
    if (::access(open_files_folder.c_str(), X_OK) != 0)
        return std::nullopt;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, lapscope::private_file_mode);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        return std::nullopt;
    if (fd < 0)
        fail_with_errno("Cannot write in the folder", folder);
    File file = File::adopt(fd, shown_as);
    lock(fd, shown_as);
    mark(fd, kind);
    return file;
}

bool link_to_name(const File& unnamed, const std::filesystem::path& name)
{
    // Linking by descriptor (AT_EMPTY_PATH) needs a capability; its /proc entry does not.
    const std::filesystem::path by_descriptor = open_files_folder / std::to_string(unnamed.descriptor());
    if (::linkat(AT_FDCWD, by_descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        fail_with_errno("Cannot create", name);
    return false;
}

bool lock_and_mark(int fd, const std::filesystem::path& path, OwnFile kind)
{
    lock(fd, path);
    if (!is_at_name(fd, path))
        return false;
    mark(fd, kind);
    return true;
}

std::optional<Holder> holder_in_lock_table(const struct stat& status)
{
    const std::optional<std::vector<HeldLock>> locks = locks_held_on(status);
    if (!locks)
        return std::nullopt;
    if (std::ranges::any_of(*locks,
                            [](const HeldLock& held) { return !held.whole_file && held.start == live_run_byte; }))
        return Holder::live_run;
    return locks->empty() ? Holder::nobody : Holder::other;
}

Holder holder_of_open(int fd, const std::filesystem::path& path)
{
    if (has_live_run_lock(fd))
        return Holder::live_run;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Holder::nobody;
    if (errno != EWOULDBLOCK && errno != EINTR)
        fail_with_errno("Cannot lock", path);
    return Holder::other;
}

void disown(int fd)
{
    lapscope::take_mark_off(fd, mark_name);
    set_live_run_lock(fd, F_UNLCK);
}

bool is_left_over(int fd)
{
    return lapscope::is_left_over(fd, mark_name,
                                  {mark_value(OwnFile::temp_archive), mark_value(OwnFile::archive_copy)});
}

void remove_left_overs(const std::filesystem::path& folder,
                       const std::function<bool(std::string_view name)>& is_scratch_name)
{
    lapscope::remove_left_overs(folder, is_scratch_name, mark_name,
                                {mark_value(OwnFile::temp_archive), mark_value(OwnFile::archive_copy)});
}

}  // namespace arcpatch
