#include "tools/track_map_maker/demo_track_map.h"

#include <array>
#include <cmath>

#include "lapscope/data/text/name_text.h"
#include "tools/telemetry_writer/demo_track.h"

namespace lapscope {

namespace {

constexpr double outline_step = 5;    // metres along the lap between outline points
constexpr double boundary_step = 10;  // metres along the lap between boundary points
constexpr double edge_offset = DemoTrack::width / 2;
constexpr double boundary_offset = edge_offset + 1.5;

// A stretch of the lap that has a boundary line on one side: +1 left, -1 right of the
// direction of travel.
struct BoundaryStretch {
    double from;
    double to;
    double side;
};
constexpr std::array<BoundaryStretch, 4> boundary_stretches{{
    {730, 800, +1},    // inside of Abbey hairpin
    {2515, 2575, -1},  // inside of the chicane's right ...
    {2610, 2670, +1},  // ... and of its left
    {2930, 3030, -1},  // outside of the Vale sweeper
}};

// The point `offset` metres left of the centre line at distance `s`.
TrackPoint beside(const DemoTrack& track, double s, double offset)
{
    TrackPoint point = track.at(s);
    point.x -= std::sin(point.heading) * offset;
    point.z += std::cos(point.heading) * offset;
    return point;
}

TrackSegment segment(const TrackPoint& from, const TrackPoint& to, float type)
{
    return {static_cast<float>(from.x), static_cast<float>(from.z), static_cast<float>(to.x), static_cast<float>(to.z),
            type};
}

// The line `offset` metres left of the centre from `from` to `to`, in pieces of about `step`.
void add_parallel(std::vector<TrackSegment>& map, const DemoTrack& track, double from, double to, double step,
                  double offset, float type)
{
    const int pieces = static_cast<int>(std::lround((to - from) / step));
    const double piece = (to - from) / pieces;
    for (int i = 0; i < pieces; ++i)
        map.push_back(segment(beside(track, from + i * piece, offset), beside(track, from + (i + 1) * piece, offset),
                              type));
}

void add_across(std::vector<TrackSegment>& map, const DemoTrack& track, double s, float type)
{
    map.push_back(segment(beside(track, s, edge_offset), beside(track, s, -edge_offset), type));
}

}  // namespace

std::string demo_track_name()
{
    return track_name_from_file(DemoTrack::track_file);
}

std::vector<TrackSegment> demo_track_map()
{
    const DemoTrack track;
    std::vector<TrackSegment> map;
    for (double side : {+1.0, -1.0})
        add_parallel(map, track, 0, track.length(), outline_step, side * edge_offset, segment_outline);
    // The start/finish line and the sector lines at a third and two thirds of the lap.
    for (double share : {0.0, 1.0 / 3.0, 2.0 / 3.0})
        add_across(map, track, share * track.length(), segment_outline_light);
    for (const BoundaryStretch& stretch : boundary_stretches)
        add_parallel(map, track, stretch.from, stretch.to, boundary_step, stretch.side * boundary_offset,
                     segment_boundary);
    return map;
}

}  // namespace lapscope
