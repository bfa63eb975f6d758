// Cutting a lap's series from a long outing, as every redraw does per graph and per lap.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "lapscope/data/store/channel_series.h"
#include "lapscope/data/store/telemetry_store.h"

namespace {

// Row and column counts are shared by the store reservation, the fill loops and the items count;
// with time at 0.01 s per row, row r is at r / 100 seconds.
constexpr int outing_rows = 40000;
constexpr int outing_columns = 100;

// An outing of 40000 rows of 100 columns sampled at 100 Hz and one lap over 9000 of them.
struct LongOuting {
    lapscope::TelemetryStore store;
    int lap = 0;

    LongOuting()
    {
        store.start_new_data_set("Bench");
        // Room for the three header values, 100 channel indices, 40000 × 100 samples and the lap's
        // five values.
        store.reserve_store_space(3 + outing_columns + outing_rows * outing_columns + 5);
        const int outing = store.open_block(lapscope::block_outing, 0, "");
        store.push_value(1);
        store.push_value(outing_rows);
        store.push_value(outing_columns);
        store.push_value(static_cast<float>(store.channel_index("time")));
        store.push_value(static_cast<float>(store.channel_index("distance")));
        // Columns 3 to 100 add 98 channels after time and distance, 100 in all.
        for (int c = 3; c <= outing_columns; ++c)
            store.push_value(static_cast<float>(store.channel_index("channel " + std::to_string(c))));
        for (int r = 0; r < outing_rows; ++r) {
            store.push_value(r * 0.01f);
            store.push_value(r * 0.5f);
            for (int c = 3; c <= outing_columns; ++c)
                store.push_value(static_cast<float>(r % (c + 7)));
        }
        // The lap runs from 150 s to 240 s, rows 15000 to 24000, which is 9001 samples and why the
        // series buffer below has 9001 slots.
        lap = store.open_block(lapscope::block_lap, static_cast<int16_t>(outing), "");
        for (float value : {2.0f, 150.0f, 240.0f, 0.0f, 0.0f})
            store.push_value(value);
    }
};

void cut_lap_series(benchmark::State& state, const char* expression)
{
    // Static, so the store is built once for all four captures and never inside the timed loop.
    static LongOuting outing;
    std::vector<float> series(9001);
    for (auto _ : state) {
        benchmark::DoNotOptimize(lapscope::get_channel_series(outing.store, outing.lap, expression, series));
        benchmark::ClobberMemory();
    }
    // Items are counted as the outing's 40000 rows per cut, not the lap's 9001 samples.
    state.SetItemsProcessed(state.iterations() * outing_rows);
}

// The four captures read the same lap into the same buffer and differ only in the expression.
BENCHMARK_CAPTURE(cut_lap_series, plain, "channel 50");
BENCHMARK_CAPTURE(cut_lap_series, distance_rebased, "distance");
BENCHMARK_CAPTURE(cut_lap_series, filtered, "filter[channel 50,10]");
BENCHMARK_CAPTURE(cut_lap_series, maximum, "max[channel 50]");

}  // namespace
