// Delta times after a load or when the user sets a reference lap: 60 laps of 6000 samples
// against a 6000-sample reference.

#include <algorithm>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/checks/delta_time.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/headless.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"

namespace {

using namespace lapscope;

constexpr int laps = 60;
constexpr int samples = 6000;
constexpr float sample_time = 0.025f;  // 40 Hz, so a lap lasts 150 s

// The reference lap and 60 more, each a little slower on a different part of the track, with
// `laps_per_outing` laps in each outing of 100 channels (time and distance first).
struct DrivenLaps {
    static constexpr int columns = 100;

    TelemetryStore store;
    SilentWindow window;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "lapscope-bench-delta";
    Translator translator{folder};
    DebugLog log{folder};
    NoSettings settings;
    DataContext context{store, window, translator, log, settings, folder};
    int reference = 0;

    explicit DrivenLaps(int laps_per_outing)
    {
        const int all_laps = laps + 1;
        store.start_new_data_set("Bench");
        store.reserve_store_space(all_laps * (3 + columns + samples * columns + 5 + 6 + 3 * samples));
        float distance = 0;
        for (int first = 0; first < all_laps; first += laps_per_outing) {
            const int outing_laps = std::min(laps_per_outing, all_laps - first);
            const int outing = add_outing(outing_laps * samples);
            for (int lap = first; lap < first + outing_laps; ++lap)
                for (int k = 0; k < samples; ++k) {
                    const bool slow_part = lap > 0 && k % (lap + 10) < 3;
                    distance += (slow_part ? 0.9f : 1.0f) * 50.0f * sample_time;
                    store.push_value((lap * samples + k) * sample_time);
                    store.push_value(distance);
                    for (int c = 3; c <= columns; ++c)
                        store.push_value(static_cast<float>(k % c));
                }
            for (int lap = first; lap < first + outing_laps; ++lap) {
                const int block = store.open_block(block_lap, static_cast<int16_t>(outing), "");
                const float start = lap * samples * sample_time;
                for (float value :
                     {static_cast<float>(lap + 2), start, start + (samples - 1) * sample_time, 0.0f, 0.0f})
                    store.push_value(value);
                if (lap == 0)
                    reference = block;
            }
        }
    }

    // The header of an outing whose rows follow.
    int add_outing(int rows)
    {
        const int outing = store.open_block(block_outing, 0, "");
        for (float value : {1.0f, static_cast<float>(rows), static_cast<float>(columns)})
            store.push_value(value);
        store.push_value(static_cast<float>(store.channel_index("time")));
        store.push_value(static_cast<float>(store.channel_index("distance")));
        for (int c = 3; c <= columns; ++c)
            store.push_value(static_cast<float>(store.channel_index("channel " + std::to_string(c))));
        return outing;
    }
};

void BM_DeltaTimes(benchmark::State& state)
{
    DrivenLaps driven(static_cast<int>(state.range(0)));
    calculate_delta_times(driven.context, driven.reference, 0);  // the series exist from here on
    for (auto _ : state) {
        calculate_delta_times(driven.context, driven.reference, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (laps + 1) * samples);
}

// One lap per outing (laps from lap files) measures the delta computation; all laps in one
// outing (one long telemetry run) adds a walk of the whole outing per series read.
BENCHMARK(BM_DeltaTimes)->ArgName("laps_per_outing")->Arg(1)->Arg(laps + 1)->Unit(benchmark::kMillisecond);

}  // namespace
