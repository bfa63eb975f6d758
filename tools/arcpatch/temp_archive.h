#pragma once

// temp$$$.mas, the new archive while it is being written, in the current folder. Only one run
// owns it at a time: it is made with an exclusive create that never follows a link, and the
// run holds a lock on it (flock) until it ends. A run marks the file it makes, so what a killed
// run left (marked, no holder) is taken over; one that another run holds is left alone, and so
// is any file arcpatch did not make, whatever its name.

#include "file_io.h"

#include <filesystem>
#include <system_error>

namespace arcpatch {

// temp$$$.mas in the current folder, as a full path for messages.
std::filesystem::path temp_archive_path();

class TempArchive {
public:
    // Claims the name (temp$$$.mas in the current folder) for this run. Throws Failure when
    // another run holds it, when a link or anything but a left-over of this user's runs stands
    // there, or when it cannot be made.
    explicit TempArchive(const std::filesystem::path& name = temp_archive_path());
    // Removes it if it is still ours at its name.
    ~TempArchive();
    TempArchive(const TempArchive&) = delete;
    TempArchive& operator=(const TempArchive&) = delete;

    File& file() { return file_; }
    const std::filesystem::path& path() const { return file_.path(); }

    // Renames it over `target`, only while the name is still this run's file; the target does
    // not keep the mark.
    std::error_code rename_over(const std::filesystem::path& target);
    void remove();

private:
    File file_;
};

}  // namespace arcpatch
