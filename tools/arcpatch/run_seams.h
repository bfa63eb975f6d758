#pragma once

// Where a test steps into a run: it holds the run at a step so that another run overlaps it
// exactly there, or makes the move of temp$$$.mas beside the archive fail as across file
// systems. The program itself passes none.

#include "file_io.h"

#include <functional>

namespace arcpatch {

// rename_to_new_name, or what a test puts in its place.
using RenameFunction = int (*)(const char* from, const char* to);

enum class Step {
    new_file_read,                  // the new file is read, the archive locked and its directory read
    temp_archive_made,              // temp$$$.mas has just appeared at its name, made by this run
    temp_archive_part_written,      // temp$$$.mas is claimed and holds the directory and the data before the entry
    archive_about_to_be_replaced,   // temp$$$.mas is complete
    copy_beside_part_written,       // half of temp$$$.mas is copied beside an archive on another file system
    new_archive_beside,             // the new archive lies beside the archive, not yet with its permissions
    new_archive_given_permissions,  // the new archive beside the archive has the archive's permissions
};

struct RunSeams {
    std::function<void(Step)> at_step = [](Step) {};
    // Moves temp$$$.mas beside the archive.
    RenameFunction rename = rename_to_new_name;
};

}  // namespace arcpatch
