/*
 * Reads the layout group list and the layout files it names, inside a layouts folder.
 * read_layout_group_files parses groups.ini and, for each group line, counts the numbered files
 * <prefix>_1.lay, <prefix>_2.lay and so on. Read failures and problems in either kind of file are
 * logged and never stop the reading. read_layout_file reads a single layout and logs its problem,
 * but still returns what could be read.
 */
#include "lapscope/data/layouts/layout_folder.h"

#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/folder_file.h"
#include "lapscope/data/base/whole_file.h"
#include "lapscope/data/layouts/layout_groups.h"

namespace lapscope {

namespace {

// The group's layout files are numbered from 1 on; the first gap ends them.
int layout_count(const std::string& file_stem, DebugLog& log)
{
    int count = 0;
    std::error_code error;
    // Example: Cars_1.lay, Cars_2.lay and Cars_4.lay give 2. An error from exists also ends the
    // count and is logged with the name it stopped at.
    while (count < max_group_layouts && std::filesystem::exists(file_stem + std::to_string(count + 1) + ".lay", error))
        ++count;
    if (error)
        log.debug_log("Layout file " + file_stem + std::to_string(count + 1) +
                      ".lay cannot be looked up: " + error.message());
    return count;
}

LayoutGroup layout_group(const std::filesystem::path& layouts_folder, const LayoutGroupLine& line, DebugLog& log)
{
    const auto stem = file_inside_folder(layouts_folder, line.prefix + "_");
    // Judging by the message, no stem means the prefix leads outside the layouts folder. Such a
    // group gets no file stem and a count of 0.
    if (!stem) {
        // Like a group without layout files: its button shows, greyed.
        log.debug_log("Layout group prefix " + line.prefix + " is not inside the layouts folder");
        return {line.caption, {}, 0};
    }
    return {line.caption, stem->string(), layout_count(stem->string(), log)};
}

}  // namespace

LayoutGroupFiles read_layout_group_files(const std::filesystem::path& layouts_folder, int max_groups, DebugLog& log)
{
    const std::filesystem::path groups_file = layouts_folder / "groups.ini";
    std::string failure;
    const auto text = read_whole_file(groups_file, failure);
    if (!text)
        log.debug_log("Layout group list " + groups_file.string() + " cannot be read: " + failure);
    // An unreadable list is parsed as empty text.
    const LayoutGroupList list = parse_groups_text(text.value_or(""), max_groups);
    if (!list.problem.empty())
        log.debug_log("Layout group list " + groups_file.string() + " " + list.problem);

    // The start-up group comes from the list unchanged, and the groups follow in list order.
    LayoutGroupFiles files{{}, list.start_up_group};
    for (const LayoutGroupLine& line : list.groups)
        files.groups.push_back(layout_group(layouts_folder, line, log));
    return files;
}

std::optional<LayoutFile> read_layout_file(const std::filesystem::path& path, DebugLog& log)
{
    std::string failure;
    const auto text = read_whole_file(path, failure);
    if (!text) {
        log.debug_log("Layout file " + path.string() + " cannot be read: " + failure);
        return std::nullopt;
    }
    LayoutFile layout = parse_layout_text(*text);
    // A file with a problem is logged but still returned with what was read.
    if (!layout.problem.empty())
        log.debug_log("Layout file " + path.string() + " " + layout.problem);
    return layout;
}

}  // namespace lapscope
