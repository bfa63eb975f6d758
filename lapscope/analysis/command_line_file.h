#pragma once

#include <filesystem>
#include <string>

namespace lapscope {

// The telemetry file named on the command line or handed over through LOADME.
struct CommandLineFile {
    std::string path;     // empty when nothing was named
    bool quoted = false;  // the name came in double quotes (and is written to the debug log)
};

// Trims blanks; a name that starts with a double quote loses its first and last characters.
// A lone double quote leaves an empty name.
CommandLineFile command_line_file(const std::string& text);

// The command line a second copy hands over: the file it names, made full in `current_folder`
// (the second copy's), since the running copy would look for a relative name in its own folder.
// A full name and an empty line stay as they are; quotes stay, so the running copy logs the name.
std::string command_line_to_hand_over(const std::string& text, const std::filesystem::path& current_folder);

}  // namespace lapscope
