#pragma once

// The files arcpatch makes among other people's files: temp$$$.mas in the current folder, and the
// new archive beside the archive it replaces. A run makes such a file without a name where it
// can, locks it and marks it, and only then links it to a name, so no run ever finds it unlocked
// or unmarked. It holds two locks on it while the file is its own: a flock, and a lock on one byte
// far past any archive's end that tells every user, through the kernel's table of locks, that a
// live run holds the file as its own new archive; the file itself can stay owner-only. The mark is
// an extended attribute: a marked file that no run holds is what a killed run left, and a later run
// of the same user may remove it; a file without the mark is left alone, whatever its name. Where
// the file system has no such attributes nothing is marked, so nothing there is taken for a
// left-over.

#include "file_io.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace arcpatch {

// What a file arcpatch made is for; each kind bears a mark of its own.
enum class OwnFile { temp_archive, archive_copy };

// A private file made in `folder` without a name, locked and marked as `kind`; `shown_as` names
// it in messages. Nothing where the file system cannot make unnamed files (some network and
// older ones) or they cannot be named here (without /proc); throws Failure, naming the folder,
// when it cannot be made there.
std::optional<File> make_unnamed(const std::filesystem::path& folder, OwnFile kind,
                                 const std::filesystem::path& shown_as);

// Gives `unnamed` the name `name`, never over a file there: false when the name is taken. Throws
// Failure when it cannot be linked.
bool link_to_name(const File& unnamed, const std::filesystem::path& name);

// Locks `fd`, the file this run has just made at `path`, until it is closed, then marks it as
// `kind`. False when it is no longer at its name; throws Failure when it cannot be locked.
bool lock_and_mark(int fd, const std::filesystem::path& path, OwnFile kind);

// Who holds a file now: a live run as its new archive, anything else (a run as its archive,
// say), or nobody.
enum class Holder { nobody, live_run, other };

// Of the file of `status`, told without opening it from the kernel's table of locks, so even of
// a file only its owner may open. Nothing where the table cannot be read (without /proc). A
// layered file system may name the file there by another device: it then looks held by nobody.
std::optional<Holder> holder_in_lock_table(const struct stat& status);

// Of the open file `fd`, told from its own locks, on every file system. Where nobody holds it,
// `fd` holds its flock from then on.
Holder holder_of_open(int fd, const std::filesystem::path& path);

// Takes the mark and the live run's lock off `fd`: the file is an archive now.
void disown(int fd);

// What a killed run of this user left: a plain file of theirs with a mark of arcpatch's. Asked
// while holding the file's lock, so no live run is writing it.
bool is_left_over(int fd);

// Removes the left-overs in `folder` whose names `is_scratch_name` accepts and that no run holds.
void remove_left_overs(const std::filesystem::path& folder,
                       const std::function<bool(std::string_view name)>& is_scratch_name);

}  // namespace arcpatch
