#pragma once

namespace lapscope {

struct GraphTable;
class TelemetryStore;

// Ranges covering every shown lap, with a margin: track-map x and z, and distance.
struct ShownLapRanges {
    double x_min = 0;
    double x_max = 0;
    double z_min = 0;
    double z_max = 0;
    double distance_min = 0;
    double distance_max = 0;
};

// x and z start from 2000 .. -2000 and distance from 0 .. 1000, widened by the values of every
// shown lap, then 200 (x, z) and 100 (distance) added on either side. With no lap shown:
// x and z -1800 .. 1800, distance -100 .. 1100.
ShownLapRanges shown_lap_ranges(TelemetryStore& store);

// Gives every graph over "x" the x range, over "distance" the distance range, and every graph
// of "z" the z range as its y range.
void apply_shown_lap_ranges(GraphTable& table, const ShownLapRanges& ranges);

}  // namespace lapscope
