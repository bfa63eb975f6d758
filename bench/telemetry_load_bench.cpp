// Loading an outing as the program does it, through its main window's progress display: header,
// embedded files, rows, derived channels, laps, setup, the track's reference lap and the delta
// times against it. Outings of about 5 MB (the demo), 50 MB and 200 MB; the baseline reads the
// same file's bytes and does nothing with them.

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_outing.h"
#include "lapscope/analysis/home.h"
#include "lapscope/data/data_context.h"
#include "lapscope/data/debug_log.h"
#include "lapscope/data/telemetry_reader.h"
#include "lapscope/data/telemetry_store.h"
#include "lapscope/data/translator.h"
#include "lapscope/data/headless.h"

namespace {

using namespace lapscope;
using namespace lapscope::bench;

// Laps of the demo outing that make about that many megabytes.
int laps_for_megabytes(int megabytes)
{
    constexpr double megabytes_per_lap = 0.61;
    return megabytes <= 5 ? demo_laps : static_cast<int>(megabytes / megabytes_per_lap);
}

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
    MeasuredTime time;
    for (auto _ : state) {
        time.start();
        std::ifstream in(simulator.outing, std::ios::binary);
        std::string bytes(size, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
        time.stop();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
    record_baseline(baseline_name(megabytes), time.per_iteration(state));
}

// The main window of a program that has not loaded anything, as the load button finds it.
class LoadingWindow {
public:
    explicit LoadingWindow(const BenchSimulator& simulator)
        : translator_(simulator.program_folder), log_(simulator.program_folder),
          home_(HomeServices{store, translator_, log_, settings_, simulator.program_folder, "Vantor 2002 Telemetry"})
    {
        home_.resize(1600, 1200);
        home_.show();
    }

    // Drops what the last load stored, so the next load reads the whole file again.
    void forget_loaded_data()
    {
        store.start_new_data_set("(no data loaded)");
        store.reference_track.clear();
    }

    DataContext context() { return home_.data_context(); }

    TelemetryStore store;

private:
    Translator translator_;
    DebugLog log_;
    NoSettings settings_;
    Home home_;
};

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
    for (int megabytes : {5, 50, 200}) {
        benchmark::RegisterBenchmark("BM_FileBytesAlone", BM_FileBytesAlone)->Arg(megabytes)->ArgName("MB")->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_TelemetryLoad", BM_TelemetryLoad)->Arg(megabytes)->ArgName("MB")->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The main window needs a QApplication, which needs a platform even without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    register_benchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
