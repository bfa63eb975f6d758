#pragma once

#include <sys/acl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace lapscope {

// What a file made to take another's place is made with: only its owner may open it until it is
// given the other's permissions.
inline constexpr mode_t private_file_mode = S_IRUSR | S_IWUSR;

// Gives an open file a mode, as fchmod does (0, or -1 with errno).
using ModeSetter = std::function<int(int fd, mode_t mode)>;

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

    // Gives them to the new file `fd`, each where it may: a group the user is not in is refused,
    // and some file systems (vfat, some network mounts) refuse any change of mode or keep no
    // ACLs; the new file then keeps its own. The set-id bits are kept only where the new file has
    // the old one's owner and group: a run by another user never hands them to a file it owns.
    void give_to(int fd, const ModeSetter& set_mode = ::fchmod) const;

private:
    struct AclFree {
        void operator()(void* acl) const { acl_free(acl); }
    };

    KeptPermissions(const struct stat& status, acl_t acl) : status_(status), acl_(acl) {}

    struct stat status_;
    std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree> acl_;  // none where the file system keeps no ACLs
};

}  // namespace lapscope
