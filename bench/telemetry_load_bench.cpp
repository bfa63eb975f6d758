// Loading an outing as the program does it, through its main window's progress display: header,
// embedded files, rows, derived channels, laps, setup, the track's reference lap and the delta
// times against it. Outings of about 5 MB (the demo), 50 MB and 200 MB; the baseline reads the
// same file's bytes and does nothing with them.

#include <fstream>
#include <map>
#include <memory>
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

const BenchSimulator& simulator_of(int megabytes)
{
    static std::map<int, std::unique_ptr<BenchSimulator>> made;
    auto& simulator = made[megabytes];
    if (!simulator)
        simulator = std::make_unique<BenchSimulator>(laps_for_megabytes(megabytes));
    return *simulator;
}

std::string baseline_name(int megabytes)
{
    return "bytes/" + std::to_string(megabytes);
}

void BM_FileBytesAlone(benchmark::State& state)
{
    const int megabytes = static_cast<int>(state.range(0));
    const BenchSimulator& simulator = simulator_of(megabytes);
    const auto size = static_cast<size_t>(std::filesystem::file_size(simulator.outing));
    // The bytes go into memory that is already there: the time is the read's alone, not the
    // system's for handing out fresh pages.
    std::string bytes(size, '\0');
    const auto read_bytes = [&] {
        std::ifstream in(simulator.outing, std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    };
    read_bytes();  // untimed: the file is in the page cache, as it is for the loads that follow
    const double seconds = seconds_per_iteration(state, read_bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
    record_baseline(baseline_name(megabytes), seconds);
}

void BM_TelemetryLoad(benchmark::State& state)
{
    const int megabytes = static_cast<int>(state.range(0));
    const BenchSimulator& simulator = simulator_of(megabytes);
    LoadingWindow window(simulator);
    MeasuredTime time;
    for (auto _ : state) {
        state.PauseTiming();
        window.forget_loaded_data();
        DataContext context = window.context();
        state.ResumeTiming();
        time.start();
        load_telemetry_file(context, simulator.outing);
        time.stop();
        state.PauseTiming();
        if (window.store.reference_lap == 0)
            state.SkipWithError("the outing or its reference lap was not loaded");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(simulator.outing)));
    report_ratio(state, baseline_name(megabytes), time.per_iteration(state));
}

void register_benchmarks()
{
    // Rates by the clock on the wall: a load waits for its threads, which its own CPU time leaves out.
    for (int megabytes : {5, 50, 200}) {
        benchmark::RegisterBenchmark("BM_FileBytesAlone", BM_FileBytesAlone)
            ->Arg(megabytes)
            ->ArgName("MB")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_TelemetryLoad", BM_TelemetryLoad)
            ->Arg(megabytes)
            ->ArgName("MB")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return lapscope::bench::run_offscreen_benchmarks(argc, argv, register_benchmarks);
}
