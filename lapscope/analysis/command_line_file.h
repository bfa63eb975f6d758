#pragma once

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

}  // namespace lapscope
