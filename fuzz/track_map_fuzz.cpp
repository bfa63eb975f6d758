// Track map files: any content must read without crash, hang or overrun, and leave both tables
// within their limits and the boundary table a copy of boundary segments.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "lapscope/data/track_map/track_map.h"
#include "lapscope/data/track_map/track_map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using lapscope::TrackMap;
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    TrackMap map;
    map.start_reading("Fuzzring");
    const bool valid = lapscope::read_track_map(file, "Fuzzring", map);

    check(map.track_point_count() <= TrackMap::max_segments);
    check(map.track_boundary_count() <= TrackMap::max_boundary_lines);
    check(map.track_boundary_count() <= map.track_point_count());
    for (const lapscope::TrackSegment& line : map.track_boundary_lines())
        check(line.type == lapscope::segment_boundary);
    // A valid file holds at least the count and the content check as tagged numbers (the
    // shortest, a 16-bit whole number, takes 4 bytes), the segments and both name checks.
    check(!valid || size >= 4 + 20 * static_cast<size_t>(map.track_point_count()) + 4 + 8);
    return 0;
}
