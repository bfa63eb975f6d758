#pragma once

// temp$$$.mas, the new archive while it is being written, in the current folder. Only one run
// owns it at a time: the run first takes the folder's turn (see folder_turn.h), then makes the
// file without a name, locks and marks it (see own_files.h), and only then links it to the name,
// never over what stands there; it holds the turn and the locks until it ends. The file stays
// owner-only for its whole life at that name. What a killed run of this user left (marked, no
// holder) is taken over; any other file is left alone, whatever its name. A run that cannot take
// the turn waits only while a live run holds the file as its new archive, which the file's own
// locks tell its owner and the kernel's table of locks tells every other user: a run holding it
// for anything else (as its archive, say) may be waiting for this run's archive. Where unnamed
// files cannot be made or named, the file is made at its name with an exclusive create that never
// follows a link, and locked and marked just after.

#include "file_io.h"
#include "folder_turn.h"
#include "run_seams.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace arcpatch {

// temp$$$.mas in the current folder, as a full path for messages.
std::filesystem::path temp_archive_path();

class TempArchive {
public:
    // Claims the name for this run; while another run, of any user, writes its new archive
    // there, `on_wait` runs once and the run waits. A test's `seams` may hold it just after the
    // file appears at the name. Throws Failure when a link or anything but a left-over of this
    // user's runs stands there, when another holds it for anything else, or when it cannot be made.
    TempArchive(const std::filesystem::path& name, const std::function<void()>& on_wait, const RunSeams& seams = {});
    // Removes it if it is still ours at its name.
    ~TempArchive();
    TempArchive(const TempArchive&) = delete;
    TempArchive& operator=(const TempArchive&) = delete;

    File& file() { return file_; }
    const std::filesystem::path& path() const { return file_.path(); }

    // Moves it to `name` with `move`, only while temp$$$.mas is still this run's file; the file,
    // still locked and marked, then lies at `name` and this holds none. Nothing, with errno, when
    // it was not moved.
    std::optional<File> move_to(const std::filesystem::path& name, RenameFunction move);
    void remove();

private:
    std::function<void()> say_waiting_;  // once, whether the run waits for the turn or for a file
    std::optional<FolderTurn> turn_;
    File file_;
};

}  // namespace arcpatch
