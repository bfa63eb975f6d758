#pragma once

#include <sys/acl.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "lapscope/data/base/file_access.h"

namespace lapscope {

// What a file made to take another's place is made with: only its owner may open it until it is
// given the other's permissions.
inline constexpr mode_t private_file_mode = S_IRUSR | S_IWUSR;

// The permissions of a file that a new one is written to replace: its group, its mode (set-id and
// sticky bits included) and its access ACL. The new file is made owner-only and given them once
// its last byte is written, just before it takes the old one's place: nobody else may open it
// while it is written, and a write by an owner without privileges clears the set-id bits.
class KeptPermissions {
public:
    // Those of the open file `fd`, whose status is `status`.
    KeptPermissions(int fd, const struct stat& status) : KeptPermissions(status, acl_get_fd(fd)) {}
    // Those of the file at `path` (links followed); nothing where no file is.
    static std::optional<KeptPermissions> of(const std::filesystem::path& path);

    // Gives them to the new file `fd`. Where it has the old one's owner and group, each is given
    // where it may: some file systems (vfat, some network mounts) refuse any change of mode or keep
    // no ACLs, and the new file then keeps its own. Where it has another owner (a run by another
    // user makes a file of its own) or another group (one the user is not in cannot be given), it
    // is made open to exactly the users the old one was open to, without the set-id bits, or it
    // must not take the old one's place: then comes back why.
    [[nodiscard]] std::optional<std::string> give_to(int fd, const ModeSetter& set_mode = ::fchmod) const;

private:
    struct AclFree {
        void operator()(void* acl) const { acl_free(acl); }
    };

    KeptPermissions(const struct stat& status, acl_t acl) : status_(status), acl_(acl) {}

    struct stat status_;
    std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree> acl_;  // none where the file system keeps no ACLs
};

}  // namespace lapscope
