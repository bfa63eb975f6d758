#pragma once

// Notes files: text files in the layouts folder that a notes graph prints line by line.

#include <filesystem>
#include <optional>
#include <string>

#include "lapscope/data/text/text_lines.h"

namespace lapscope {

class DebugLog;

// Reads the notes file `name` stands for inside the program folder's layouts folder. A name
// that leads outside that folder, and a missing, unreadable or oversized file, give no line
// and are noted in the debug log.
class NotesFile {
public:
    NotesFile(const std::filesystem::path& program_folder, const std::string& name, DebugLog& log);

    // The next line without its "//" comment, cut to chosen::max_notes_line_bytes; false at
    // the end of the file or when it could not be read.
    bool next(std::string& line);

private:
    std::optional<TextLineReader> reader_;
};

}  // namespace lapscope
