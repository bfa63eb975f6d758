#include "lapscope/data/base/kept_permissions.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lapscope {

namespace {

// Why a new file of `made`'s owner and group cannot have the access of one of `old`'s.
std::string cannot_keep_access(const struct stat& old, const struct stat& made, bool by_acl, int error)
{
    const bool owner_kept = made.st_uid == old.st_uid;
    const bool group_kept = made.st_gid == old.st_gid;
    const std::string lost = owner_kept ? "group" : group_kept ? "owner" : "owner and group";
    return "the new file cannot keep its " + lost + ", and " +
           (by_acl ? "an ACL that keeps everyone's access as it was" : "its mode") +
           " cannot be set: " + std::strerror(error);
}

}  // namespace

std::optional<KeptPermissions> KeptPermissions::of(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return KeptPermissions(status, acl_get_file(path.c_str(), ACL_TYPE_ACCESS));
}

std::optional<std::string> KeptPermissions::give_to(int fd, const ModeSetter& set_mode) const
{
    // The group first: a change of group clears the set-group-ID bit that the mode may carry. A
    // refusal shows in the group the file has.
    [[maybe_unused]] const bool group_given = ::fchown(fd, static_cast<uid_t>(-1), status_.st_gid) == 0;
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return std::strerror(errno);
    if (made.st_uid == status_.st_uid && made.st_gid == status_.st_gid) {
        set_mode(fd, status_.st_mode & 07777);
        // Where the file has named entries the mode's group bits are only the ACL's mask: the ACL
        // itself says who else may use the file. Where it cannot be set the mode stands.
        if (acl_)
            acl_set_fd(fd, acl_.get());
        return std::nullopt;
    }
    const FileAccess access = handed_to(access_of(acl_.get(), status_), made.st_uid, made.st_gid);
    if (const int error = give_access(fd, access, set_mode))
        return cannot_keep_access(status_, made, access.needs_acl(), error);
    return std::nullopt;
}

}  // namespace lapscope
