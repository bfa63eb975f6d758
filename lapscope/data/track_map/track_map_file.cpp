/*
 * Reads a track map file into a TrackMap and checks it, skipping the work when the asked track was
 * the last one read. refresh_track_map clears the map, opens the file and stores read_track_map's
 * verdict as the valid flag. read_track_map reads the announced segments, a content check and two
 * name checks. It compares these with values derived from the kept boundary lines and the track
 * name.
 */
#include "lapscope/data/track_map/track_map_file.h"

#include <cmath>
#include <fstream>
#include <string>

#include "lapscope/data/base/binary_io.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/track_map/track_map.h"
#include "lapscope/data/track_map/track_map_format.h"

namespace lapscope {

namespace {

// The announced segment count: a whole number, not negative.
int segment_count(double announced)
{
    if (!(announced >= 0 && announced == std::floor(announced)))
        throw FileFormatError("segment count " + std::to_string(announced) + " is not a count");
    // A count above the limit becomes max_segments + 1, so the loop meets a full table and fails.
    return announced > TrackMap::max_segments ? TrackMap::max_segments + 1 : static_cast<int>(announced);
}

}  // namespace

bool read_track_map(std::istream& in, std::string_view map_track_name, TrackMap& map)
{
    try {
        const int count = segment_count(read_tagged_number(in));
        bool fits = true;
        for (int i = 0; i < count; ++i) {
            if (map.track_point_count() == TrackMap::max_segments)
                return false;
            fits = map.add_segment(read_track_segment(in)) && fits;
        }
        const double content_check = read_tagged_number(in);
        const float name_check_1 = read_single(in);
        const float name_check_2 = read_single(in);

        // The content check takes the announced count and only the boundary lines that were kept.
        const double derived_content = track_content_check(count, map.track_boundary_lines());
        const float derived_name = track_name_check(map_track_name);
        // Either stored name check may match. An infinite derived content value fails even if the
        // stored value is equal.
        return fits && std::isfinite(derived_content) && derived_content == content_check &&
               (name_check_1 == derived_name || name_check_2 == derived_name);
    } catch (const FileFormatError&) {
        return false;
    }
}

void refresh_track_map(TrackMap& map, const std::string& map_track_name, const std::filesystem::path& program_folder,
                       DebugLog& log)
{
    // The name of the last read is recorded whether the read succeeded or not, so a failed or
    // absent map is not retried for the same track.
    if (map_track_name == map.loaded_map_track())
        return;
    map.start_reading(map_track_name);

    std::error_code error;
    const auto path = track_map_path(program_folder, map_track_name);
    // Without the file, the map stays empty and not valid, and nothing is logged.
    if (!std::filesystem::is_regular_file(path, error))
        return;
    std::ifstream file(path, std::ios::binary);
    map.set_track_file_valid(read_track_map(file, map_track_name, map));
    if (!map.track_file_valid()) {
        log.debug_log("FILENAME/CHECKSUM CONFLICT");
        log.debug_log(map_track_name);
    }
}

}  // namespace lapscope
