#pragma once

// temp$$$.mas, the new archive while it is being written, in the current folder. Only one run
// owns it at a time: the run makes it without a name, locks it (flock) and marks it, and only
// then links it to the name, never over what stands there; it holds the lock until it ends and
// keeps the mark until the new archive is in place. So a run's file is locked and marked from
// the moment it appears, and what a killed run left (marked, no holder) is taken over; any file
// arcpatch did not make is left alone, whatever its name. A run that finds the file held waits
// for its turn only while it bears the mark: a run holding it for anything else (as its archive,
// say) may be waiting for this run's archive. Where the file system has no marks a held
// temp$$$.mas is therefore not waited for; where it cannot make unnamed files, the file is made
// at its name with an exclusive create that never follows a link, and locked and marked just
// after, so a run that finds it in between does not wait for it either.

#include "file_io.h"
#include "run_seams.h"

#include <filesystem>
#include <functional>

namespace arcpatch {

// temp$$$.mas in the current folder, as a full path for messages.
std::filesystem::path temp_archive_path();

class TempArchive {
public:
    // Claims the name for this run; while another run writes its new archive there, `on_wait`
    // runs once and the run waits. A test's `seams` may hold it just after the file appears at
    // the name. Throws Failure when a link or anything but a left-over of this user's runs stands
    // there, when another holds it for anything else, or when it cannot be made.
    TempArchive(const std::filesystem::path& name, const std::function<void()>& on_wait, const RunSeams& seams = {});
    // Removes it if it is still ours at its name.
    ~TempArchive();
    TempArchive(const TempArchive&) = delete;
    TempArchive& operator=(const TempArchive&) = delete;

    File& file() { return file_; }
    const std::filesystem::path& path() const { return file_.path(); }

    // Renames it over `target` with `rename`, only while the name is still this run's file;
    // once renamed the file loses the mark. False when it was not renamed.
    bool rename_over(const std::filesystem::path& target, RenameFunction rename);
    void remove();

private:
    File file_;
};

}  // namespace arcpatch
