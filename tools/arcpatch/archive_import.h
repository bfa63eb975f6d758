#pragma once

#include "archive_directory.h"
#include "run_seams.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace arcpatch {

// A new file's name in upper case (letters a to z), as the archive holds it (the simulator's
// Windows-1252) and as it is shown (the terminal's UTF-8).
struct EntryName {
    std::string stored;
    std::string shown;
};

// The name of `new_file`; nothing, after printing which character, when the code page cannot
// hold it.
std::optional<EntryName> entry_name(const std::filesystem::path& new_file, std::ostream& out);

// Index of the first record whose name is `stored_name`, or -1.
int find_entry(const ArchiveDirectory& directory, std::string_view stored_name);

// Append `new_file` as a new entry named `name`, or put its data in place of entry `index`.
// Both print the failure, and that the archive is unchanged, and give false when it could not be
// rewritten.
bool add_entry(const LockedArchive& archive, const std::filesystem::path& new_file, const EntryName& name,
               std::ostream& out, const RunSeams& seams = {});
bool replace_entry(const LockedArchive& archive, const std::filesystem::path& new_file, int index, std::ostream& out,
                   const RunSeams& seams = {});

// Puts `new_file` into the archive, replacing an entry of the same name, and prints the result.
// The run locks the archive before it reads it and keeps it locked until the new archive is in
// place, so a second run waits and then works on what the first left; holding the lock, it
// removes the copies beside the archive that runs killed meanwhile left. The archive and the new
// file are read and checked first; temp$$$.mas is claimed only when the archive is about to be
// rewritten, so a run that changes nothing leaves it as it is. False, after printing why and
// that the archive is unchanged, when it was left so.
bool import_file(const std::filesystem::path& archive, const std::filesystem::path& new_file, std::ostream& out,
                 const RunSeams& seams = {});

}  // namespace arcpatch
