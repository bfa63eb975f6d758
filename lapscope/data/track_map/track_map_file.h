#pragma once

// Reading a track's map file (format in track_map_format.h) into the track map tables.

#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace lapscope {

class DebugLog;
class TrackMap;

// Reads a track map file into `map`, which start_reading has emptied, and returns whether the
// file passed its checks: it is whole, fits the tables (at most TrackMap::max_segments
// segments and max_boundary_lines boundary lines), its content check matches, and at least one
// of its two name checks matches `map_track_name`. A file that fails keeps what could be read
// and what fits; nothing is read past the segment table's limit.
bool read_track_map(std::istream& in, std::string_view map_track_name, TrackMap& map);

// Reads the map file of `map_track_name` (the store's) from the program folder's tracks folder
// when that track differs from the one read last (compared exactly); otherwise the tables stay
// as they are. A missing file leaves the tables empty and not valid, silently; a file that
// fails its checks is logged as "FILENAME/CHECKSUM CONFLICT" and the track's name, and its
// tables are used all the same.
void refresh_track_map(TrackMap& map, const std::string& map_track_name, const std::filesystem::path& program_folder,
                       DebugLog& log);

}  // namespace lapscope
