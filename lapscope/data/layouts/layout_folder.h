#pragma once

// The layouts folder as the main window reads it: groups.ini with the layout files each group
// owns, and single layout files. Whatever the folder holds, the reads end in what could be
// used, with a debug log line for what could not.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lapscope/data/layouts/layout_file.h"

namespace lapscope {

class DebugLog;

// One line of groups.ini with the layouts found for it.
struct LayoutGroup {
    std::string caption;
    std::string file_stem;  // layouts folder, prefix and "_": layout k is stem + k + ".lay";
                            // empty when the prefix leads outside the layouts folder
    int layout_count = 0;   // layouts 1 .. layout_count exist
};

struct LayoutGroupFiles {
    std::vector<LayoutGroup> groups;
    int start_up_group = -1;  // -1 when no line is marked
};

// Reads groups.ini of `layouts_folder` into at most `max_groups` groups and counts each
// group's layout files. A missing or unreadable list gives no group.
LayoutGroupFiles read_layout_group_files(const std::filesystem::path& layouts_folder, int max_groups, DebugLog& log);

// A layout file as far as it could be read; nothing when it cannot be read at all.
std::optional<LayoutFile> read_layout_file(const std::filesystem::path& path, DebugLog& log);

}  // namespace lapscope
