#pragma once

// What the program benchmarks share: a simulator folder made at start-up, with the program
// folder's shipped files (layouts, track map, reference lap) and a demo outing of a chosen
// number of laps written by the simulator's stand-in; and the ratio of a benchmark's time to a
// baseline measured earlier in the same run, so a figure holds on a busy machine too.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "lapscope/data/base/scratch_folder.h"
#include "tools/telemetry_writer/demo_outing.h"
#include "tools/telemetry_writer/telemetry_writer.h"

namespace lapscope::bench {

namespace fs = std::filesystem;

// The demo outing: an out-lap, the flying laps and an in-lap.
constexpr int demo_laps = 9;
constexpr int laps_beyond_flying = 2;

// Laps of the demo outing that make about that many megabytes.
inline int laps_for_megabytes(int megabytes)
{
    constexpr double megabytes_per_lap = 0.61;
    return megabytes <= 5 ? demo_laps : static_cast<int>(megabytes / megabytes_per_lap);
}

// A simulator folder in a private temporary folder: sim/lapscope/ holds copies of the program
// folder's shipped files, sim/telemetry.spt an outing of `laps` laps.
class BenchSimulator {
public:
    // `samples_per_second` above the simulator's 50 makes a big outing of fewer laps.
    explicit BenchSimulator(int laps, double samples_per_second = 50)
    {
        fs::create_directories(program_folder);
        for (const char* shipped : {"layouts", "tracks", "Reference", "telem.dic", "telemetry.cfg"})
            fs::copy(fs::path(LAPSCOPE_PROGRAM_DIR) / shipped, program_folder / shipped, fs::copy_options::recursive);
        const fs::path player_folder = folder.path() / "sim" / "vantor2002save" / demo_driver;
        fs::create_directories(player_folder);
        save_file_bytes(player_folder / (std::string(demo_driver) + ".plr"), demo_player_file());
        DemoOutingOptions options;
        options.flying_laps = laps - laps_beyond_flying;
        options.samples_per_second = samples_per_second;
        save_file_bytes(outing, make_demo_outing(options));
    }

    double megabytes() const { return static_cast<double>(fs::file_size(outing)) / 1e6; }

    ScratchFolder folder;
    fs::path program_folder = folder.path() / "sim" / "lapscope";
    fs::path outing = folder.path() / "sim" / "telemetry.spt";
};

// Wall-clock time of the measured part of each iteration, for the baseline ratio.
class MeasuredTime {
public:
    void start() { begin_ = std::chrono::steady_clock::now(); }
    void stop() { seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count(); }
    double per_iteration(const benchmark::State& state) const
    {
        return state.iterations() > 0 ? seconds_ / static_cast<double>(state.iterations()) : 0;
    }

private:
    std::chrono::steady_clock::time_point begin_;
    double seconds_ = 0;
};

// Runs the benchmark's iterations and times `measured` in each: wall-clock seconds per iteration.
template <typename Measured>
double seconds_per_iteration(benchmark::State& state, Measured measured)
{
    MeasuredTime time;
    for (auto _ : state) {
        time.start();
        measured();
        time.stop();
    }
    return time.per_iteration(state);
}

// Baselines by name: a baseline benchmark records its time per iteration, and one that runs
// after it in the same run reports its own time as a multiple of it.
inline std::map<std::string, double>& baselines()
{
    static std::map<std::string, double> recorded;
    return recorded;
}

inline void record_baseline(const std::string& name, double seconds)
{
    baselines()[name] = seconds;
}

inline void report_ratio(benchmark::State& state, const std::string& baseline, double seconds)
{
    const auto found = baselines().find(baseline);
    if (found != baselines().end() && found->second > 0)
        state.counters["x_baseline"] = seconds / found->second;
}

}  // namespace lapscope::bench
