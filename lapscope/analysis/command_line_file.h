#pragma once

#include <filesystem>
#include <optional>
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

// The command line a second copy hands over: the file it names joined to `current_folder` (the
// second copy's), since the running copy would look for a relative name in its own folder. `..`
// is kept, so a name through a link opens the file the shell would open. A full name and an empty
// line stay as they are. Quotes stay as given: the running copy takes them off as from its own
// command line, but writes a quoted name to the debug log only at its own start-up, not when it
// picks one up.
// Nothing when the name is relative and `current_folder` is empty (it could not be read).
std::optional<std::string> command_line_to_hand_over(const std::string& text,
                                                     const std::filesystem::path& current_folder);

}  // namespace lapscope
