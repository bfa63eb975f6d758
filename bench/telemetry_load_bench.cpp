// Loading a one-hour outing (the demo's channels at 50 samples per second) end to end: header,
// embedded files, rows, derived channels, laps and setup. For comparison, the time it takes
// just to read the same file's bytes.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "lapscope/data/data_context.h"
#include "lapscope/data/debug_log.h"
#include "lapscope/data/headless.h"
#include "lapscope/data/scratch_folder.h"
#include "lapscope/data/telemetry_reader.h"
#include "lapscope/data/telemetry_store.h"
#include "lapscope/data/translator.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace {

namespace fs = std::filesystem;
using namespace lapscope;

// The simulator folder with the program folder inside and the outing's file beside it.
struct OneHourOuting {
    ScratchFolder folder;
    fs::path program_folder = folder.path() / "sim" / "lapscope";
    fs::path file = folder.path() / "sim" / "telemetry.spt";

    OneHourOuting()
    {
        fs::create_directories(program_folder);
        DemoOutingOptions options;
        options.duration_seconds = 3600;
        options.samples_per_second = 50;
        const std::string bytes = make_demo_outing(options);
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    int64_t size() const { return static_cast<int64_t>(fs::file_size(file)); }
};

const OneHourOuting& outing()
{
    static const OneHourOuting made;
    return made;
}

void BM_TelemetryLoad(benchmark::State& state)
{
    const OneHourOuting& file = outing();
    SilentWindow window;  // its pump does nothing
    Translator translator(file.program_folder);
    DebugLog log(file.program_folder);
    NoSettings settings;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TelemetryStore>();
        DataContext context{*store, window, translator, log, settings, file.program_folder};
        state.ResumeTiming();
        load_telemetry_file(context, file.file);
        benchmark::DoNotOptimize(store->tape_used);
        state.PauseTiming();
        if (store->block_count == 0)
            state.SkipWithError("the outing was not loaded");
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_TelemetryLoad)->Unit(benchmark::kMillisecond);

void BM_TelemetryFileBytesAlone(benchmark::State& state)
{
    const OneHourOuting& file = outing();
    for (auto _ : state) {
        std::ifstream in(file.file, std::ios::binary);
        std::string bytes(static_cast<size_t>(file.size()), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_TelemetryFileBytesAlone)->Unit(benchmark::kMillisecond);

} // namespace
