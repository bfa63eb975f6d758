#pragma once

#include <sys/acl.h>
#include <sys/stat.h>

#include <functional>
#include <map>

namespace lapscope {

// Gives an open file a mode, as fchmod does (0, or -1 with errno).
using ModeSetter = std::function<int(int fd, mode_t mode)>;

// Who may do what with a file, each in the bits of a mode's digit (read 4, write 2, execute 1): what
// its ACL, or its mode where it has none, lets them do once the ACL's mask is applied.
struct FileAccess {
    uid_t owner = 0;
    unsigned owner_bits = 0;
    gid_t group = 0;
    unsigned group_bits = 0;
    std::map<uid_t, unsigned> users;   // named in the ACL, the owner not among them
    std::map<gid_t, unsigned> groups;  // named in the ACL, the owning group not among them
    unsigned other_bits = 0;

    // Whether only an ACL can give it: some user or group is named.
    bool needs_acl() const { return !users.empty() || !groups.empty(); }
};

// The access of the file whose status is `status` and whose access ACL is `acl` (none where its
// file system keeps no ACLs).
FileAccess access_of(acl_t acl, const struct stat& status);

// The same access for a file of `owner` and `group`: the old owner and group keep theirs through
// entries of their own, where they need one; the new owner gets the old owner's, and the new group
// what its members had before.
FileAccess handed_to(const FileAccess& old, uid_t owner, gid_t group);

// Gives the open file `fd` `access` (set-id bits none): through its mode (with `set_mode`), or
// through an ACL where it needs one. 0, or the error number where it cannot be given.
int give_access(int fd, const FileAccess& access, const ModeSetter& set_mode);

}  // namespace lapscope
