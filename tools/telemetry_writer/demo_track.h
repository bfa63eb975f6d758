#pragma once

// The demo circuit, Marsden Park: a closed loop of 3.3 km with a long main straight, a hairpin,
// a chicane, a sweeper and some elevation. Distances along it start at the start/finish line.

#include <vector>

namespace lapscope {

struct TrackPoint {
    double x = 0;          // metres, horizontal
    double z = 0;          // metres, horizontal
    double y = 0;          // metres, height
    double heading = 0;    // direction of travel, radians from the x axis towards z
    double curvature = 0;  // 1 / radius, positive when the road bends towards +heading
};

class DemoTrack {
public:
    static constexpr const char* track_file = "Marsden Park.gdb";
    static constexpr double width = 12;  // metres between the edges

    DemoTrack();

    double length() const { return length_; }
    // The centre line at distance `s` (any value; the loop repeats).
    TrackPoint at(double s) const;

private:
    double length_ = 0;
    std::vector<TrackPoint> points_;  // evenly spaced by distance, the first at the line
    double step_ = 0;
};

}  // namespace lapscope
