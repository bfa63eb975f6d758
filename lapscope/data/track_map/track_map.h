#pragma once

// The track map of the track whose map file was read last: its segment table (outline and
// boundary lines, in file order), the boundary table the off-track check tests laps against,
// and whether the file passed its stored checks. Both tables have fixed limits and never grow
// past them.

#include <string>
#include <vector>

namespace lapscope {

// Segment types of a track map file. Any other type is kept in the segment table and neither
// drawn nor tested.
inline constexpr float segment_outline = 0;        // drawn first, dark blue
inline constexpr float segment_outline_light = 1;  // drawn over the first kind, grey
inline constexpr float segment_boundary = 2;       // never drawn; tested by the off-track check

// One row of a track map: a straight line in the units of the telemetry's x and z channels.
struct TrackSegment {
    float x1 = 0;
    float z1 = 0;
    float x2 = 0;
    float z2 = 0;
    float type = segment_outline;

    bool operator==(const TrackSegment&) const = default;
};

class TrackMap {
public:
    static constexpr int max_segments = 11000;
    static constexpr int max_boundary_lines = 50;

    const std::vector<TrackSegment>& track_map_points() const { return points_; }
    int track_point_count() const { return static_cast<int>(points_.size()); }
    const std::vector<TrackSegment>& track_boundary_lines() const { return boundary_lines_; }
    int track_boundary_count() const { return static_cast<int>(boundary_lines_.size()); }

    bool track_file_valid() const { return valid_; }
    // The map_track_name of the last read; empty at start.
    const std::string& loaded_map_track() const { return loaded_track_; }

    // Forgets the previous track: both tables empty, not valid, `track` the one being read.
    void start_reading(const std::string& track);
    // Appends a segment, and a boundary line also to the boundary table. False when a table
    // was already full: what fits is kept, the rest is dropped.
    bool add_segment(const TrackSegment& segment);
    void set_track_file_valid(bool valid) { valid_ = valid; }

private:
    std::vector<TrackSegment> points_;
    std::vector<TrackSegment> boundary_lines_;
    bool valid_ = false;
    std::string loaded_track_;
};

}  // namespace lapscope
