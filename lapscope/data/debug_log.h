#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

namespace lapscope {

// debug.log in the program folder: one run's diagnostics. The first message of a run empties
// the file; a run without messages leaves the previous run's log alone. A log that cannot be
// created or written is skipped without a word: logging never stops the program.
class DebugLog {
public:
    explicit DebugLog(const std::filesystem::path& program_folder);

    // One line: the date and time, ": " and the message; "BREAK" writes a separator line.
    void debug_log(std::string_view message);

private:
    std::filesystem::path path_;
    bool opened_ = false;  // the file is opened once per run, by the first message
    std::ofstream file_;
};

} // namespace lapscope
