#pragma once

// The map of the demo track, Marsden Park (tools/telemetry_writer/demo_track.h): its two edges,
// the start/finish and sector lines, and boundary lines 1.5 m beyond the edge on the inside
// of the hairpin and the chicane and on the outside of the Vale sweeper, where the demo
// outing's one wide lap leaves the road.

#include <string>
#include <vector>

#include "lapscope/data/track_map/track_map.h"

namespace lapscope {

// The name the program knows the demo track by, and so the map file's name without ".dat".
std::string demo_track_name();

std::vector<TrackSegment> demo_track_map();

}  // namespace lapscope
