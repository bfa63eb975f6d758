#pragma once

// temp$$$.mas, the new archive while it is being written, in the current folder. Only one run
// owns it at a time: it is made with an exclusive create that never follows a link, and the
// run holds a lock on it (flock) until it ends. A run marks the file it makes and keeps the mark
// until the new archive is in place, so what a killed run left (marked, no holder) is taken
// over; any file arcpatch did not make is left alone, whatever its name. A run that finds the
// file held waits for its turn only while it bears the mark: a run holding it for anything else
// (as its archive, say) may be waiting for this run's archive. Where the file system has no marks
// a held temp$$$.mas is therefore not waited for.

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
    // runs once and the run waits. Throws Failure when a link or anything but a left-over of this
    // user's runs stands there, when another holds it for anything else, or when it cannot be
    // made.
    TempArchive(const std::filesystem::path& name, const std::function<void()>& on_wait);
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
