#pragma once

// Delta time: for every sample of a lap, how many seconds it is behind the reference lap at the
// same distance into the lap. Each lap keeps its result as one delta-time series block (type 4,
// columns time, distance, dtime) that the graphs read as the channel "dtime".

#include <span>
#include <vector>

namespace lapscope {

struct DataContext;

// The time of a reference lap as a function of its distance: the points (x[i], y[i]) for
// positions 1 .. n, and at position 0 the start of the lap, (0, 0) for a lap read from the store.
class ReferenceCurve {
public:
    // Copies positions 0 .. n of `y` and `x`; positions they lack count as 0.
    ReferenceCurve(std::span<const float> y, std::span<const float> x, int n);

    // The y value at x0 by linear interpolation between the first position i with x[i] greater
    // than x0 and the one before it (the start of the lap before the first sample). Beyond the
    // last point it follows the line through the last two points (the start and the only point
    // when there is one).
    double at(double x0) const;

private:
    // First position 1 .. n with x greater than x0; 0 when there is none.
    int first_position_above(double x0) const;

    std::vector<float> y_;
    std::vector<float> x_;
    int n_ = 0;
    bool rising_ = true;  // x never falls, so a binary search finds the same position as a scan
    // Where the last search ended (1 .. n + 1): a lap's distances mostly rise, so the next
    // position sought mostly lies a step or two on from it.
    mutable int last_found_ = 1;
};

// interpolate_at on one reference curve; `y` and `x` hold positions 0 .. n.
double interpolate_at(std::span<const float> y, std::span<const float> x, int n, double x0);

// Makes `reference` the reference lap and gives every lap from block `first` on (0: all blocks)
// its delta-time series against it, reusing the series a lap already has. Shows its progress in
// the main window's progress box. A lap that gets no room for its series (block table or tape
// full) is left without one.
void calculate_delta_times(DataContext& context, int reference, int first);

}  // namespace lapscope
