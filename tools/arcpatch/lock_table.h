#pragma once

// The kernel's table of the locks held on files (/proc/locks). It tells whether, and how, a file
// is held without opening it: another user's run learns it even of a file only its owner may open.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace arcpatch {

struct HeldLock {
    bool whole_file;     // flock(2); otherwise a lock on a range of bytes (fcntl)
    std::int64_t start;  // the range's first byte; 0 for a whole-file lock
};

// The locks held on the file of `status` (its device and inode) now; a run waiting for a lock holds
// none. Nothing when the table cannot be read (no /proc).
std::optional<std::vector<HeldLock>> locks_held_on(const struct stat& status);

}  // namespace arcpatch
