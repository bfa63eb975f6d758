/*
 * Finds the stretch of lap distance whose samples fall inside a box on an x-y graph. It reads the
 * x, y and distance series of each lap block into the scratch buffers, overwriting whatever they
 * held. Each sample inside the box widens one window, shared across all the laps searched.
 */
#include "lapscope/analysis/box_distance_window.h"

#include <algorithm>
#include <vector>

#include "lapscope/analysis/graph_panel.h"
#include "lapscope/data/store/telemetry_store.h"

namespace lapscope {

BoxDistanceWindow box_distance_window(TelemetryStore& store, GraphScratch& scratch, const std::string& x_channel,
                                      const std::string& y_channel, double x_from, double x_to, double y_bottom,
                                      double y_top)
{
    BoxDistanceWindow window;
    std::vector<float>& x = scratch.series_x;
    std::vector<float>& y = scratch.series_y;
    std::vector<float>& distance = scratch.series_z;
    for (int block = 1; block <= store.block_count; ++block) {
        // Only lap blocks whose first extra value is nonzero are searched.
        if (store.block_type[block] != block_lap || store.block_extra[block][0] == 0)
            continue;
        const int x_count = read_series(store, block, x_channel, x);
        const int y_count = read_series(store, block, y_channel, y);
        const int distance_count = read_series(store, block, "distance", distance);
        // The shortest of the three series bounds the loop, so no buffer is read past its end. The
        // series are 1-based, running from 1 to count.
        const int count = std::min({x_count, y_count, distance_count});
        if (count == 0)
            continue;
        const double lap_first = distance[1];
        // This uses distance_count, not count, so it is the lap's real last distance even when x
        // or y is shorter.
        const double lap_last = distance[static_cast<std::size_t>(distance_count)];
        for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i) {
            if (x[i] >= x_from && x[i] <= x_to && y[i] >= y_bottom && y[i] <= y_top) {
                window.from = std::min(window.from, double(distance[i]));
                window.to = std::max(window.to, double(distance[i]));
            }
            // Compares the window built so far, which may include earlier laps, with this lap's
            // ends, using exact equality. Once set, whole_lap is never cleared.
            if (window.to == lap_last && window.from == lap_first)
                window.whole_lap = true;
        }
    }
    return window;
}

}  // namespace lapscope
