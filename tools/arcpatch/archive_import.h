#pragma once

#include "archive_directory.h"

#include <filesystem>
#include <ostream>
#include <string_view>

namespace arcpatch {

// Index of the first record whose name is `upper_name`, or -1.
int find_entry(const ArchiveDirectory& directory, std::string_view upper_name);

// Append `new_file` as a new entry, or put its data in place of entry `index`. Both print the
// failure and give false when the archive could not be rewritten.
bool add_entry(const std::filesystem::path& archive, const std::filesystem::path& new_file,
               ArchiveDirectory directory, std::ostream& out);
bool replace_entry(const std::filesystem::path& archive, const std::filesystem::path& new_file,
                   ArchiveDirectory directory, int index, std::ostream& out);

// Puts `new_file` into the archive, replacing an entry of the same name, and prints the result.
void import_file(const std::filesystem::path& archive, const std::filesystem::path& new_file,
                 std::ostream& out);

} // namespace arcpatch
