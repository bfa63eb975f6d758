#include "lapscope/data/base/kept_permissions.h"

#include <unistd.h>

namespace lapscope {

std::optional<KeptPermissions> KeptPermissions::of(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return KeptPermissions(status, acl_get_file(path.c_str(), ACL_TYPE_ACCESS));
}

void KeptPermissions::give_to(int fd, const ModeSetter& set_mode) const
{
    // The group first: a change of group clears the set-group-ID bit that the mode may carry.
    // A refusal is no failure.
    [[maybe_unused]] const bool group_kept = ::fchown(fd, static_cast<uid_t>(-1), status_.st_gid) == 0;
    mode_t mode = status_.st_mode & 07777;
    struct stat made {};
    if (::fstat(fd, &made) != 0 || made.st_uid != status_.st_uid || made.st_gid != status_.st_gid)
        mode &= ~(S_ISUID | S_ISGID);
    set_mode(fd, mode);
    // Where the file has named entries the mode's group bits are only the ACL's mask: the ACL
    // itself says who else may use the file. Where it cannot be set the mode stands.
    if (acl_)
        acl_set_fd(fd, acl_.get());
}

}  // namespace lapscope
