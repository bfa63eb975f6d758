/*
 * Fills the segment table and the boundary table while a map file is read. start_reading empties
 * both first, then add_segment appends rows in file order.
 */
#include "lapscope/data/track_map/track_map.h"

namespace lapscope {

void TrackMap::start_reading(const std::string& track)
{
    points_.clear();
    boundary_lines_.clear();
    valid_ = false;
    loaded_track_ = track;
}

bool TrackMap::add_segment(const TrackSegment& segment)
{
    // With the segment table full, a segment reaches neither table.
    if (track_point_count() == max_segments)
        return false;
    points_.push_back(segment);
    if (segment.type != segment_boundary)
        return true;
    if (track_boundary_count() == max_boundary_lines)
        return false;
    boundary_lines_.push_back(segment);
    return true;
}

}  // namespace lapscope
