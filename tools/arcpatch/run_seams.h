#pragma once

// Where a test steps into a run: it holds the run at a step so that another run overlaps it
// exactly there, or makes its move over the archive fail as across file systems. The program
// itself passes none.

#include <cstdio>
#include <functional>

namespace arcpatch {

// rename(2), or what a test puts in its place.
using RenameFunction = int (*)(const char* from, const char* to);

enum class Step {
    new_file_read,                 // the new file is read, the archive locked and its directory read
    temp_archive_made,             // temp$$$.mas has just appeared at its name, made by this run
    temp_archive_part_written,     // temp$$$.mas is claimed and holds the directory and the data before the entry
    archive_about_to_be_replaced,  // temp$$$.mas is complete
    copy_beside_part_written,      // half of temp$$$.mas is copied beside an archive on another file system
};

struct RunSeams {
    std::function<void(Step)> at_step = [](Step) {};
    // Moves temp$$$.mas over the archive.
    RenameFunction rename = std::rename;
};

}  // namespace arcpatch
