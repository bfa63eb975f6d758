#pragma once

// Writes track map files (format in lapscope/data/track_map_format.h) with the program's own
// check derivations.

#include <string>
#include <string_view>
#include <vector>

#include "lapscope/data/track_map/track_map.h"

namespace lapscope {

// What a track map file holds, field by field.
struct TrackMapFileParts {
    std::vector<TrackSegment> segments;
    double content_check = 0;
    float name_check_1 = 0;
    float name_check_2 = 0;
};

// The segments with the check values that make the file genuine for the track `track_name`
// (the name the program knows the track by); both name checks hold the track's value.
TrackMapFileParts sealed_track_map(std::vector<TrackSegment> segments, std::string_view track_name);

// The file's bytes: the segment count as a 32-bit integer and the content check as a double.
std::string track_map_bytes(const TrackMapFileParts& parts);

}  // namespace lapscope
