#pragma once

#include <sys/stat.h>

namespace lapscope {

// Gives an open file a mode, as fchmod does (0, or -1 with errno).
using ModeSetter = int (*)(int fd, mode_t mode);

// A file written to take another's place gets that one's group and mode (set-id and sticky bits
// included), each where it may: a group the user is not in is refused, and some file systems
// (vfat, some network mounts) refuse any change of mode; the new file then keeps its own.
void keep_permissions(int fd, const struct stat& old, ModeSetter set_mode = ::fchmod);

}  // namespace lapscope
