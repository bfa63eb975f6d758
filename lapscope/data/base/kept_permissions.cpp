#include "lapscope/data/base/kept_permissions.h"

#include <unistd.h>

namespace lapscope {

void keep_permissions(int fd, const struct stat& old, ModeSetter set_mode)
{
    // The group first: a change of group clears the set-group-ID bit that the mode may carry.
    // Where it is refused the file keeps its own group, and a refusal is no failure.
    [[maybe_unused]] const bool group_kept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    set_mode(fd, old.st_mode & 07777);
}

}  // namespace lapscope
