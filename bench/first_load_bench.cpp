// The first load of an outing in a fresh process, as every start of the program with a file
// does it: each iteration starts this program again as a child, which makes and paints the
// main window (not timed) and times one load of the outing, reference lap and delta times
// included. The baseline child times reading the same file's bytes into fresh memory. Outings
// of about 5 MB (the demo) and 50 MB; the file is in the page cache for both children.

#include <QApplication>
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
using Clock = std::chrono::steady_clock;

// The first argument that makes this program a child: what it times.
constexpr const char* time_load_argument = "--time-first-load";
constexpr const char* time_read_argument = "--time-first-read";

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Child: one load through a main window that has loaded nothing; negative when nothing loaded.
double first_load_seconds(const fs::path& program_folder, const fs::path& outing)
{
    LoadingWindow window(program_folder);
    DataContext context = window.context();
    const Clock::time_point start = Clock::now();
    load_telemetry_file(context, outing);
    const double seconds = seconds_since(start);
    return window.store.reference_lap == 0 ? -1 : seconds;
}

// Child: the file's bytes read into memory the process did not have before.
double first_read_seconds(const fs::path& outing)
{
    const Clock::time_point start = Clock::now();
    const auto size = static_cast<std::streamsize>(fs::file_size(outing));
    const std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(size)]);
    std::ifstream in(outing, std::ios::binary);
    in.read(bytes.get(), size);
    benchmark::DoNotOptimize(bytes.get());
    const double seconds = seconds_since(start);
    return in.gcount() == size ? seconds : -1;
}

// Starts this program as a child with `arguments`: the seconds it prints, negative when it failed.
double child_seconds(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(60'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool number = false;
    const double seconds = child.readAllStandardOutput().trimmed().toDouble(&number);
    return number ? seconds : -1;
}

const BenchSimulator& simulator_of(int megabytes)
{
    static std::map<int, std::unique_ptr<BenchSimulator>> made;
    auto& simulator = made[megabytes];
    if (!simulator)
        simulator = std::make_unique<BenchSimulator>(laps_for_megabytes(megabytes));
    return *simulator;
}

QString argument(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Each iteration's time is the one its child measured; the process start is not part of it.
double time_children(benchmark::State& state, const QStringList& arguments)
{
    double total = 0;
    for (auto _ : state) {
        const double seconds = child_seconds(arguments);
        if (seconds < 0) {
            state.SkipWithError("the child failed");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
}

std::string baseline_name(int megabytes)
{
    return "first read/" + std::to_string(megabytes);
}

void BM_FirstReadOfBytes(benchmark::State& state)
{
    const int megabytes = static_cast<int>(state.range(0));
    const BenchSimulator& simulator = simulator_of(megabytes);
    record_baseline(baseline_name(megabytes), time_children(state, {time_read_argument, argument(simulator.outing)}));
}

void BM_FirstTelemetryLoad(benchmark::State& state)
{
    const int megabytes = static_cast<int>(state.range(0));
    const BenchSimulator& simulator = simulator_of(megabytes);
    const double seconds = time_children(state, {time_load_argument, argument(simulator.program_folder),
                                                 argument(simulator.outing)});
    report_ratio(state, baseline_name(megabytes), seconds);
}

void register_benchmarks()
{
    for (int megabytes : {5, 50}) {
        benchmark::RegisterBenchmark("BM_FirstReadOfBytes", BM_FirstReadOfBytes)
            ->Arg(megabytes)
            ->ArgName("MB")
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark("BM_FirstTelemetryLoad", BM_FirstTelemetryLoad)
            ->Arg(megabytes)
            ->ArgName("MB")
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
}

// The child's figure on standard output; exit code 1 when it failed.
int print_seconds(double seconds)
{
    std::printf("%.9f\n", seconds);
    return seconds < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], time_read_argument) == 0)
        return print_seconds(first_read_seconds(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], time_load_argument) == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication application(argc, argv);
        return print_seconds(first_load_seconds(argv[2], argv[3]));
    }
    return run_offscreen_benchmarks(argc, argv, register_benchmarks);
}
