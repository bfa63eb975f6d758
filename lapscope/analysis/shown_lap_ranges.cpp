/*
 * Scans the store's shown laps for x, z and distance samples, widens fixed starting ranges by them
 * and adds margins. It then writes the results over the ranges of every graph drawn against x, z
 * or distance.
 */
#include "lapscope/analysis/shown_lap_ranges.h"

#include <vector>

#include "lapscope/analysis/graph_table.h"
#include "lapscope/data/store/channel_series.h"
#include "lapscope/data/store/telemetry_store.h"

namespace lapscope {

namespace {

struct Range {
    double start;
    double end;

    // Only ever grows the range; an empty span leaves it unchanged.
    void widen(std::span<const float> values)
    {
        for (const float value : values) {
            if (value < start)
                start = value;
            if (value > end)
                end = value;
        }
    }

    // The margin on either side; a range no value widened (end below start) turns round.
    Range with_margin(double margin) const
    {
        Range result{start - margin, end + margin};
        // With no lap shown, x runs from 2000 to -2000, the margin makes that 1800 to -1800, and
        // turning it round gives -1800 to 1800. The distance range starts valid, so it never turns
        // round.
        if (result.end < result.start)
            result = {-result.start, -result.end};
        return result;
    }
};

bool is_shown_lap(const TelemetryStore& store, int block)
{
    // A shown lap is a block of type 1 whose first extra value is non-zero.
    return store.block_type[block] == 1 && store.block_extra[block][0] != 0;
}

}  // namespace

ShownLapRanges shown_lap_ranges(TelemetryStore& store)
{
    Range x{2000, -2000};
    Range z{2000, -2000};
    Range distance{0, 1000};
    std::vector<float> series;
    // Blocks are numbered from 1 to block_count inclusive.
    for (int block = 1; block <= store.block_count; ++block) {
        if (!is_shown_lap(store, block))
            continue;
        // Sized to the lap, so no sample of a long lap is left out.
        series.assign(static_cast<std::size_t>(series_row_count(store, block)) + 1, 0.0f);
        for (auto [range, channel] : {std::pair{&x, "x"}, std::pair{&z, "z"}, std::pair{&distance, "distance"}}) {
            const int count = get_channel_series(store, block, channel, series);
            range->widen(std::span<const float>(series).subspan(1, count));
        }
    }
    const Range x_shown = x.with_margin(200);
    const Range z_shown = z.with_margin(200);
    const Range distance_shown = distance.with_margin(100);
    return {x_shown.start, x_shown.end, z_shown.start, z_shown.end, distance_shown.start, distance_shown.end};
}

void apply_shown_lap_ranges(GraphTable& table, const ShownLapRanges& ranges)
{
    // Only the first graph_count graphs are touched; a y channel of "z" is set independently of
    // the x channel.
    for (int g = 0; g < table.graph_count; ++g) {
        if (table.graph_x_channel[g] == "x") {
            table.graph_x_min[g] = ranges.x_min;
            table.graph_x_max[g] = ranges.x_max;
        }
        if (table.graph_y_channel[g] == "z") {
            table.graph_y_min[g] = ranges.z_min;
            table.graph_y_max[g] = ranges.z_max;
        }
        if (table.graph_x_channel[g] == "distance") {
            table.graph_x_min[g] = ranges.distance_min;
            table.graph_x_max[g] = ranges.distance_max;
        }
    }
}

}  // namespace lapscope
