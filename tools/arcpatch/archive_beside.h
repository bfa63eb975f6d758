#pragma once

// The new archive takes the archive's place from the archive's own folder. It goes there under a
// name of its own ("game.mas.arcpatch-" and unique characters; the archive's name cut short where
// it would not fit), is given the archive's permissions only there, and is then renamed over the
// archive. temp$$$.mas is moved there where the archive is on its file system; elsewhere, as
// rename() cannot cross file systems, it is copied there. So a copy of the archive is never more
// open than the archive outside its folder, and the archive never loses its permissions. The file
// beside is made, locked and marked as this run's before it has that name, so what a run killed
// meanwhile leaves can be told from a user's file of a like name, and the next run on the archive
// removes it.

#include "file_io.h"
#include "run_seams.h"
#include "temp_archive.h"

#include <filesystem>

namespace arcpatch {

// Puts the complete new archive in `temp` in the place of `target`, the file where the archive
// (open and locked as `archive`) lies, with the group, mode and ACL the archive has now. Throws
// Failure; `target` is then as it was.
void replace_from_beside(TempArchive& temp, const File& archive, const std::filesystem::path& target,
                         const RunSeams& seams);

// Removes the files beside `target` that killed runs left: this user's plain files named as its
// new archive beside it, marked, and held by no run. Called while holding the archive's lock, so
// no run is working beside it. What cannot be removed stays, quietly: it is no failure of this run.
void remove_left_over_copies(const std::filesystem::path& target);

}  // namespace arcpatch
