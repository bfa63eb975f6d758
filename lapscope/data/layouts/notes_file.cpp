/*
 * Reads notes files only after readable_notes_file has checked three things: the name resolves
 * inside the layouts folder, the path is a regular file, and its size fits
 * chosen::max_notes_file_bytes. NotesFile then hands out lines from its TextLineReader, each cut
 * before "//" and to chosen::max_notes_line_bytes. When any check or the opening fails, reader_
 * stays empty and next always returns false.
 */
#include "lapscope/data/layouts/notes_file.h"

#include <algorithm>

#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/folder_file.h"
#include "lapscope/data/base/program_folders.h"

namespace lapscope {

namespace {

// The notes file `name` stands for, or nothing (noted in the debug log) when it cannot be read.
std::optional<std::filesystem::path> readable_notes_file(const std::filesystem::path& program_folder,
                                                         const std::string& name, DebugLog& log)
{
    const std::optional<std::filesystem::path> path = file_inside_folder(ProgramFolders(program_folder).layouts(),
                                                                         name);
    if (!path) {
        log.debug_log("Notes file " + name + " is not a file inside the layouts folder");
        return std::nullopt;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(*path, error)) {
        log.debug_log("Notes file " + path->string() + " is missing or unreadable");
        return std::nullopt;
    }
    // A size that cannot be read sets `error`, and the file is then refused like an oversized one.
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    if (error || size > chosen::max_notes_file_bytes) {
        log.debug_log("Notes file " + path->string() + " is too large for notes");
        return std::nullopt;
    }
    return path;
}

}  // namespace

NotesFile::NotesFile(const std::filesystem::path& program_folder, const std::string& name, DebugLog& log)
{
    const std::optional<std::filesystem::path> path = readable_notes_file(program_folder, name, log);
    if (!path)
        return;
    reader_.emplace(*path);
    if (!reader_->is_open()) {
        log.debug_log("Notes file " + path->string() + " is missing or unreadable");
        // Dropping the reader that failed to open lets next take the same no-file path as a
        // refused name.
        reader_.reset();
    }
}

bool NotesFile::next(std::string& line)
{
    if (!reader_ || !reader_->next(line))
        return false;
    // find gives npos when there is no "//", so the min keeps the shorter of the line and the
    // limit. For example, "speed // km/h" becomes "speed ", keeping the blank before the comment.
    line.resize(std::min({line.size(), line.find("//"), chosen::max_notes_line_bytes}));
    return true;
}

}  // namespace lapscope
