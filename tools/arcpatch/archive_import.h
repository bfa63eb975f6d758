#pragma once

#include "archive_directory.h"
#include "temp_archive.h"

#include <filesystem>
#include <ostream>
#include <string_view>

namespace arcpatch {

// Index of the first record whose name is `upper_name`, or -1.
int find_entry(const ArchiveDirectory& directory, std::string_view upper_name);

// Append `new_file` as a new entry, or put its data in place of entry `index`, writing the new
// archive through `temp`. Both print the failure and give false when the archive could not be
// rewritten.
bool add_entry(const std::filesystem::path& archive, const std::filesystem::path& new_file, ArchiveDirectory directory,
               TempArchive& temp, std::ostream& out);
bool replace_entry(const std::filesystem::path& archive, const std::filesystem::path& new_file,
                   ArchiveDirectory directory, int index, TempArchive& temp, std::ostream& out);

// Puts `new_file` into the archive, replacing an entry of the same name, and prints the result.
// Holds temp$$$.mas for the whole run, so runs in one folder never work on each other's
// archives. False, after printing why, when the archive was left unchanged; throws Failure when
// the run cannot go on.
bool import_file(const std::filesystem::path& archive, const std::filesystem::path& new_file, std::ostream& out);

}  // namespace arcpatch
