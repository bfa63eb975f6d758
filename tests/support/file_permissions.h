#pragma once

// The permissions of a file, and other users of a shared machine, for the tests of what they may
// do with a user's files. A child process drops to an unprivileged user and tries it for real;
// only root can drop, so those tests skip elsewhere.

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace lapscope::test {

inline struct stat status_of(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw std::system_error(errno, std::generic_category(), "stat " + path.string());
    return status;
}

// The mode bits (permissions, set-id and sticky bits) and the group of a file.
inline mode_t mode_of(const std::filesystem::path& path)
{
    return status_of(path).st_mode & 07777;
}

inline gid_t group_of(const std::filesystem::path& path)
{
    return status_of(path).st_gid;
}

// "0640", as chmod takes it.
inline std::string octal(mode_t mode)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04o", static_cast<unsigned>(mode));
    return digits;
}

// A user, and a group that only they and the file's owner are in; neither has a name here.
inline constexpr uid_t other_user = 5001;
inline constexpr gid_t shared_group = 4242;
// Someone in none of the file's groups.
inline constexpr uid_t stranger = 65534;
inline constexpr gid_t strangers_group = 65534;

inline bool may_act_as_other_users()
{
    return ::geteuid() == 0;
}

// In a child process: from now on it is `uid`, with `gid` as its only group.
inline bool become(uid_t uid, gid_t gid)
{
    return ::setgroups(1, &gid) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

// Runs `body` in a child process that has become `uid` of group `gid`; what it returns is the
// exit code. Nothing when the child could not become that user or was killed.
inline std::optional<int> run_as(uid_t uid, gid_t gid, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(become(uid, gid) ? body() : 126);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 126)
        return std::nullopt;
    return WEXITSTATUS(status);
}

// Whether `uid` of group `gid` may open `path` with `flags` (O_RDONLY, O_WRONLY).
inline bool may_open(uid_t uid, gid_t gid, const std::filesystem::path& path, int flags)
{
    return run_as(uid, gid, [&] {
               const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
               return fd >= 0 ? 0 : 1;
           }) == 0;
}

// What other users may do with the file at `path` right now: "nobody else" when neither the
// stranger may read it nor the other user of the shared group write it.
inline std::string others_access(const std::filesystem::path& path)
{
    const bool read = may_open(stranger, strangers_group, path, O_RDONLY);
    const bool written = may_open(other_user, shared_group, path, O_WRONLY);
    if (!read && !written)
        return "nobody else";
    return std::string(read ? "others may read it" : "") + (read && written ? ", " : "") +
           (written ? "the group may write it" : "");
}

// The file's access ACL in getfacl's short form, with numeric ids; empty where it has none to read.
inline std::string acl_text(const std::filesystem::path& path)
{
    const acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl)
        return {};
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    std::string result = text ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

// Sets `path`'s access ACL from getfacl's short form; false where the file system keeps no ACLs.
inline bool set_acl(const std::filesystem::path& path, const std::string& text)
{
    const acl_t acl = ::acl_from_text(text.c_str());
    const bool set = acl && ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    ::acl_free(acl);
    return set;
}

// What a file's permissions are: its mode, its group and its ACL (empty where it has none).
struct Permissions {
    std::string mode;
    gid_t group = 0;
    std::string acl;

    bool operator==(const Permissions&) const = default;
};

inline Permissions permissions_of(const std::filesystem::path& path)
{
    return {octal(mode_of(path)), group_of(path), acl_text(path)};
}

inline std::ostream& operator<<(std::ostream& out, const Permissions& permissions)
{
    return out << permissions.mode << " group " << permissions.group << " " << permissions.acl;
}

// A private file of the shared group, and the umask of the run that replaces it: what no copy in
// the making may give away.
struct PrivateFile {
    mode_t mode;
    mode_t umask;
    std::string acl;  // with entries of its own; the mode alone when empty

    std::string label() const { return octal(mode) + " umask " + octal(umask) + " " + acl; }
    // Gives `path` this mode, group and ACL; false where the file system keeps no ACLs.
    bool give_to(const std::filesystem::path& path) const
    {
        return ::chown(path.c_str(), static_cast<uid_t>(-1), shared_group) == 0 && ::chmod(path.c_str(), mode) == 0 &&
               (acl.empty() || set_acl(path, acl));
    }
};

inline std::vector<PrivateFile> private_files()
{
    return {
        {0600, 022, ""},  // others would read a copy made with the umask's mode
        {0660, 002, ""},  // the group would write it
        {0640, 002, "u::rw-,u:" + std::to_string(other_user) + ":rw-,g::r--,m::rw-,o::---"},
    };
}

// Lets everyone into `folder`, so that only a file's own permissions keep them out.
inline void open_to_everyone(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

}  // namespace lapscope::test
