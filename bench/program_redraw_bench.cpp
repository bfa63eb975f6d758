// What a user waits for in the main window, drawn by the real program at 1600 x 1200 on the
// Overview layout (speed, pedals, gear, steering, delta time, the shaded track map over its
// outline, the lap summary) with the timing window: a redraw with every lap shown, a switch of
// layout, and a click that shows one lap. Outings of 9 (the demo), 77 and 305 laps. The
// baseline clears the same panels and draws nothing.

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "bench/bench_outing.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/layout_loader.h"
#include "lapscope/analysis/program.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/platform/canvas.h"

namespace {

using namespace lapscope;
using namespace lapscope::bench;

constexpr int window_width = 1600;
constexpr int window_height = 1200;
// The first lap cell of the first outing row, below the reference row (twips).
constexpr double first_lap_cell_x = 6000;
constexpr double first_lap_cell_y = 950;

// The program started on an outing of `laps` laps, as the simulator starts it. One runs at a
// time: a second copy would hand its file over to the first.
class RunningProgram {
public:
    explicit RunningProgram(int laps)
        : simulator_(laps)
        , program_(simulator_.program_folder, "\"" + simulator_.outing.string() + "\"")
    {
        if (!program_.start())
            throw std::runtime_error("another copy of the program runs");
        home().findChild<QTimer*>("Timer1")->stop();  // the benchmark sizes the window itself
        home().resize(window_width, window_height);
        QApplication::processEvents();
        home().redraw_all_data();
    }

    Home& home() { return program_.home(); }
    Program& program() { return program_; }
    TelemetryStore& store() { return program_.home().data_context().store; }
    std::string layout(const std::string& file) const
    {
        return (simulator_.program_folder / "layouts" / file).string();
    }

    void show_laps(bool shown)
    {
        TelemetryStore& data = store();
        for (int block = 1; block <= data.block_count; ++block)
            if (data.block_type[block] == block_lap)
                data.block_extra[block][0] = shown ? 1 : 0;
    }

private:
    BenchSimulator simulator_;
    Program program_;
};

RunningProgram& program_with(int laps)
{
    static std::unique_ptr<RunningProgram> running;
    static int running_laps = 0;
    if (running_laps != laps) {
        running.reset();
        running = std::make_unique<RunningProgram>(laps);
        running_laps = laps;
    }
    return *running;
}

std::string baseline_name(int laps)
{
    return "clear/" + std::to_string(laps);
}

void BM_RedrawBaseline(benchmark::State& state)
{
    const int laps = static_cast<int>(state.range(0));
    RunningProgram& running = program_with(laps);
    running.show_laps(true);
    const double seconds = seconds_per_iteration(state, [&] {
        running.home().controls().timing_window->clear();
        for (int g = 0; g < running.program().graph_table().graph_count; ++g)
            running.home().controls().graph1[g]->clear();
    });
    record_baseline(baseline_name(laps), seconds);
}

void BM_RedrawAllLaps(benchmark::State& state)
{
    const int laps = static_cast<int>(state.range(0));
    RunningProgram& running = program_with(laps);
    running.show_laps(true);
    const double seconds = seconds_per_iteration(state, [&] { running.home().redraw_all_data(); });
    report_ratio(state, baseline_name(laps), seconds);
}

// Back and forth between the Overview and the first Engine layout, all laps shown.
void BM_LayoutSwitch(benchmark::State& state)
{
    const int laps = static_cast<int>(state.range(0));
    RunningProgram& running = program_with(laps);
    running.show_laps(true);
    const std::string layouts[] = {running.layout("engine_1.lay"), running.layout("overview_1.lay")};
    int next = 0;
    const double seconds = seconds_per_iteration(state, [&] {
        running.program().layout_loader().load_layout(layouts[next]);
        running.home().redraw_all_data();
        next = 1 - next;
    });
    report_ratio(state, baseline_name(laps), seconds);
    if (next == 1)
        running.program().layout_loader().load_layout(layouts[1]);
}

// Every lap hidden but the reference lap; a left click on the first lap cell shows that lap,
// the next click hides it again.
void BM_ShowOneLap(benchmark::State& state)
{
    const int laps = static_cast<int>(state.range(0));
    RunningProgram& running = program_with(laps);
    running.show_laps(false);
    running.home().redraw_all_data();
    Canvas& timing_window = *running.home().controls().timing_window;
    const double seconds = seconds_per_iteration(state, [&] {
        emit timing_window.mouse_pressed(mouse_left, first_lap_cell_x, first_lap_cell_y);
    });
    report_ratio(state, baseline_name(laps), seconds);
}

// Grouped by outing, so each is loaded once and the baseline comes first.
void register_benchmarks()
{
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {{"BM_RedrawBaseline", BM_RedrawBaseline},
                                                           {"BM_RedrawAllLaps", BM_RedrawAllLaps},
                                                           {"BM_LayoutSwitch", BM_LayoutSwitch},
                                                           {"BM_ShowOneLap", BM_ShowOneLap}};
    // Two seconds each, so that the 305-lap redraw is timed over a dozen runs, not two.
    constexpr double seconds_each = 2;
    for (int laps : {demo_laps, 77, 305})
        for (const auto& [name, function] : benchmarks)
            benchmark::RegisterBenchmark(name, function)
                ->Arg(laps)
                ->ArgName("laps")
                ->Unit(benchmark::kMillisecond)
                ->MinTime(seconds_each);
}

}  // namespace

int main(int argc, char** argv)
{
    // Drawing needs a QApplication, which needs a platform even without a screen; the single-copy
    // lock and the settings go to a private folder.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    lapscope::ScratchFolder user_folders;
    const std::filesystem::path runtime = user_folders.file("runtime");
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_CONFIG_HOME", user_folders.file("config").c_str(), 1);
    QApplication application(argc, argv);
    register_benchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
