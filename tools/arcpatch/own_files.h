#pragma once

// The files arcpatch makes among other people's files: temp$$$.mas in the current folder, and a
// copy of the new archive beside an archive on another file system. A run locks such a file
// (flock) as soon as it has made it and holds the lock while the file is its own; then it marks
// it with an extended attribute. Where it can, it does both before the file has a name, so no
// run ever finds it unlocked or unmarked. A marked file that no run holds is what a killed run left, and
// a later run may remove it; a file without the mark is left alone, whatever its name. Where the
// file system has no such attributes nothing is marked, so nothing there is taken for a
// left-over.

#include <filesystem>

namespace arcpatch {

// What a file arcpatch made is for; each kind bears a mark of its own.
enum class OwnFile { temp_archive, archive_copy };

// Locks `fd`, the file this run has just made at `path`, until it is closed, then marks it as
// `kind`. False when it is no longer at its name; throws Failure when it cannot be locked.
bool lock_and_mark(int fd, const std::filesystem::path& path, OwnFile kind);

// Locks and marks `fd`, a file this run has made without a name, to be linked to `path` next:
// until then no other run can reach it.
void lock_and_mark_unnamed(int fd, const std::filesystem::path& path, OwnFile kind);

bool has_mark(int fd, OwnFile kind);

// Takes the mark off: the file is an archive now.
void remove_mark(int fd);

// What a killed run of this user left: a plain file of theirs with the mark of `kind`. Asked
// while holding the file's lock, so no live run is writing it.
bool is_left_over(int fd, OwnFile kind);

}  // namespace arcpatch
