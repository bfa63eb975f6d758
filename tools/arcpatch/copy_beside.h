#pragma once

// rename() cannot cross file systems: an archive on another file system than temp$$$.mas is
// replaced through a copy in its own folder, named after it ("game.mas.arcpatch-" and unique
// characters), which is then renamed over it. The run locks and marks the copy as its own while
// it writes it, so what a run killed meanwhile leaves can be told from a user's file of a like
// name, and the next run on the archive removes it.

#include "file_io.h"
#include "lapscope/data/base/kept_permissions.h"
#include "run_seams.h"

#include <filesystem>

namespace arcpatch {

// Copies `source` beside `target`, gives the copy `permissions` once it is written, and renames
// it over `target`. Throws Failure; `target` is then as it was.
void move_by_copy_beside(const File& source, const std::filesystem::path& target,
                         const lapscope::KeptPermissions& permissions, const RunSeams& seams);

// Removes the copies beside `target` that killed runs left: this user's plain files named as
// its copies, marked, and held by no run. Called while holding the archive's lock, so no run is
// copying beside it. What cannot be removed stays, quietly: it is no failure of this run.
void remove_left_over_copies(const std::filesystem::path& target);

}  // namespace arcpatch
