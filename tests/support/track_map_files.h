#pragma once

// Track map files for tests: segments sealed by the track map maker, saved where the program
// looks for them, and the messages of the debug log they caused.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tools/track_map_maker/track_map_writer.h"

namespace lapscope {

// Saves `parts` as the map file of `track` in the program folder's tracks folder.
inline std::filesystem::path save_track_map(const TempFolder& program_folder, const std::string& track,
                                            const TrackMapFileParts& parts)
{
    return program_folder.write(std::filesystem::path("tracks") / (track + ".dat"), track_map_bytes(parts));
}

// The messages of debug.log in `folder`, without their date and time.
inline std::vector<std::string> debug_log_messages(const TempFolder& folder)
{
    std::vector<std::string> messages;
    std::istringstream lines(folder.read("debug.log"));
    for (std::string line; std::getline(lines, line, '\n');) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        messages.push_back(line.substr(line.find(": ") + 2));
    }
    return messages;
}

}  // namespace lapscope
