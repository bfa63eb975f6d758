#pragma once

// The off-track check: a lap's path over the ground (its x and z series) tested against the
// boundary lines of the track map and, on the two impact tracks, its accelerations against
// impact limits. Every finding is an incident, marked on graph panel 0 while the check runs.

#include <optional>
#include <string>

namespace lapscope {

struct DataContext;
class DrawSurface;
class TrackMap;

struct GroundPoint {
    double x = 0;
    double z = 0;
};

// Seconds that stand for the whole lap in check_lap_offtrack.
inline constexpr double whole_lap = 9999;

// Where the segments a1-a2 and b1-b2 cross, ends included (segments that only touch at an end
// cross there). Nothing when they do not, and for parallel or collinear segments.
std::optional<GroundPoint> segments_intersect(GroundPoint a1, GroundPoint a2, GroundPoint b1, GroundPoint b2);

// Where the path segment from `from` to `to` crosses the map's boundary lines: its crossing
// with the last line, in table order, that it crosses. Nothing when it crosses none.
std::optional<GroundPoint> crosses_track_boundary(const TrackMap& map, GroundPoint from, GroundPoint to);

// The number of off-track incidents in the last `seconds` of `block` (whole_lap for all of it).
// The path is tested in chords of 8 samples, halved down to single samples only where a chord
// crosses a boundary line; each crossing of a single step is an incident with a crossing
// marker. On Monaco and Canada every sample beyond the impact limits (12 g lateral, 30 g
// longitudinal) is an incident too. The tested path and the markers are drawn on graph panel 0,
// whose drawing settings are left as the drawing leaves them. The whole lap is read, however
// many samples it has.
int check_lap_offtrack(DataContext& context, const TrackMap& map, int block, double seconds);

// A flag on a pole with `label` beside it at (x, z), sized from the panel's scale width.
void draw_offtrack_marker(DrawSurface& panel, double x, double z, const std::string& label);
// A red cross at (x, z), sized like the crossing marker.
void draw_impact_marker(DrawSurface& panel, double x, double z);

// Checks lap block `lap` (with the last 5 seconds of the block before it, where the lap began)
// and records the verdict at the end of its description text as " OFFTRACK=PASS" or
// " OFFTRACK=FAILED", replacing an earlier verdict and whatever followed it; then has the
// timing window redrawn.
void update_offtrack_flag(DataContext& context, const TrackMap& map, int lap);

}  // namespace lapscope
