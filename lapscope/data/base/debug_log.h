#pragma once

#include <filesystem>
#include <string_view>

#include "lapscope/data/base/stdio_file.h"

namespace lapscope {

// debug.log in the program folder: one run's diagnostics. The program starts it afresh; for
// other users the first message empties it. A log that cannot be created or written is
// skipped: logging never stops the program, and only the start says that it failed.
class DebugLog {
public:
    explicit DebugLog(const std::filesystem::path& program_folder);

    // Empties the log, or creates it. False when it cannot be written.
    bool start_afresh();
    const std::filesystem::path& path() const { return path_; }

    // One line: the date and time, ": " and the message; "BREAK" writes a separator line.
    void debug_log(std::string_view message);

private:
    std::filesystem::path path_;
    bool opened_ = false;  // the file is opened once per run, by the first message
    StdioFile file_;
};

}  // namespace lapscope
