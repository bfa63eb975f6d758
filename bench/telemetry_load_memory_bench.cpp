// Peak memory of loading a big outing as the program does it, reference lap and delta times
// included: how far the process's peak resident memory rises over the load, as a multiple of
// the file's size (the baseline). The outing of about 500 MB is made at start-up; making it
// takes a minute and about a gigabyte, so this runs on its own, not with the load times.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_outing.h"
#include "bench/loading_window.h"
#include "bench/offscreen_benchmarks.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/telemetry/telemetry_reader.h"

namespace {

using namespace lapscope;
using namespace lapscope::bench;

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 where it cannot be read.
double status_bytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":"))
            return std::stod(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// From here on the peak resident memory counts anew.
void reset_peak_memory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Laps of the big outing: the timing-mark table holds 1000 marks, three a lap; the samples
// come faster instead.
constexpr int big_outing_laps = 300;

void BM_TelemetryLoadPeakMemory(benchmark::State& state)
{
    const int laps_at_usual_rate = laps_for_megabytes(static_cast<int>(state.range(0)));
    const BenchSimulator simulator(big_outing_laps, 50.0 * laps_at_usual_rate / big_outing_laps);
    const auto file_bytes = static_cast<double>(std::filesystem::file_size(simulator.outing));
    LoadingWindow window(simulator);
    for (auto _ : state) {
        state.PauseTiming();
        window.forget_loaded_data();
        DataContext context = window.context();
        const double before = status_bytes("VmRSS");
        reset_peak_memory();
        state.ResumeTiming();
        load_telemetry_file(context, simulator.outing);
        state.PauseTiming();
        if (window.store.reference_lap == 0)
            state.SkipWithError("the outing or its reference lap was not loaded");
        state.counters["file_MB"] = file_bytes / 1e6;
        state.counters["load_peak_MB"] = (status_bytes("VmHWM") - before) / 1e6;
        state.counters["load_peak_x_file"] = (status_bytes("VmHWM") - before) / file_bytes;
        state.counters["process_peak_x_file"] = status_bytes("VmHWM") / file_bytes;
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_TelemetryLoadPeakMemory)->Arg(500)->ArgName("MB")->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return lapscope::bench::run_offscreen_benchmarks(argc, argv);
}
