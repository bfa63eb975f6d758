/*
 * Allocates the graph drawing buffers once at full capacity and reads channel series into them,
 * growing a buffer and reading again when a block holds more samples than fit.
 */
#include "lapscope/analysis/graph_panel.h"

#include "lapscope/data/store/channel_series.h"

namespace lapscope {

GraphScratch::GraphScratch()
    : series_x(series_capacity + 1)
    , series_y(series_capacity + 1)
    , series_z(series_capacity + 1)
    , series_t(series_capacity + 1)
    , series_shade(series_capacity + 1)
{
    line_points.reserve(series_capacity + 1);
}

int read_series(TelemetryStore& store, int block, std::string_view expression, std::vector<float>& series)
{
    int count = get_channel_series(store, block, expression, series);
    // Filling starts at index 1, so a count of size - 1 means every place was used: a buffer of
    // 9001 returning 9000 may have been cut.
    if (count == static_cast<int>(series.size()) - 1) {
        // Filled to the last place: it may have been cut.
        const auto needed = static_cast<std::size_t>(series_row_count(store, block)) + 1;
        if (needed > series.size()) {
            series.resize(needed);
            count = get_channel_series(store, block, expression, series);
        }
    }
    return count;
}

}  // namespace lapscope
