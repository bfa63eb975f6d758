#pragma once

#include <string>

namespace lapscope {

class TelemetryStore;
struct GraphScratch;

// The stretch of lap distance that a box on an x-y graph (a track map) covers.
struct BoxDistanceWindow {
    double from = 9999999;   // smallest distance of a sample inside the box
    double to = -9999999;    // largest
    bool whole_lap = false;  // the samples inside reached from a lap's first distance to its last
    bool found() const { return from <= to; }
};

// Searches the samples of every shown lap whose `x_channel` value lies in x_from .. x_to and
// whose `y_channel` value lies in y_bottom .. y_top, bounds included. Reads through the
// scratch series buffers.
BoxDistanceWindow box_distance_window(TelemetryStore& store, GraphScratch& scratch, const std::string& x_channel,
                                      const std::string& y_channel, double x_from, double x_to, double y_bottom,
                                      double y_top);

}  // namespace lapscope
