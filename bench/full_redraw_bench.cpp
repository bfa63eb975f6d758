// Redrawing every graph of a full 21-panel layout in a 1920 x 1080 main window, offscreen, with
// six shown laps of 6000 samples each, a reference lap and their delta-time series: once as after
// a load, once with a zoom window pending (two passes per trace and the statistics tables).

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "lapscope/analysis/graph_area.h"
#include "lapscope/analysis/graph_renderer.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/twip_geometry.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/host/headless.h"
#include "lapscope/data/store/colour_helpers.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/data/track_map/track_map.h"
#include "lapscope/platform/canvas.h"

namespace {

using namespace lapscope;

// The last of the seven laps is the reference lap; the other six are shown with it.
constexpr int lap_count = 7;  // six laps and the reference lap
constexpr int samples_per_lap = 6000;
// At 0.02 s per sample a lap lasts 6000 × 0.02 = 120 s, which matches the 0 to 120 time axes
// below.
constexpr double sample_seconds = 0.02;
constexpr double track_radius = 700;

// Order is the column order of every outing row; the delta series below reads column 1 as
// distance.
const std::vector<std::string> channels{"time",  "distance", "velocity", "rpm", "throttle",
                                        "brake", "gear",     "steering", "x",   "z"};

// Writes a block header of 1, row count and column count, then one channel index per name, then
// the rows in row-major order.
void push_block(TelemetryStore& store, int16_t type, int16_t parent, const std::vector<std::string>& names,
                const std::vector<std::vector<float>>& rows)
{
    const int block = store.open_block(type, parent, "");
    store.push_value(1);
    store.push_value(static_cast<float>(rows.size()));
    store.push_value(static_cast<float>(names.size()));
    for (const std::string& name : names)
        store.push_value(static_cast<float>(store.channel_index(name)));
    for (const auto& row : rows)
        for (float value : row)
            store.push_value(value);
    (void)block;
}

// One outing of seven laps round a circle, speed and controls varying along the lap and a
// little from lap to lap; each lap with its delta-time series.
void fill_store(TelemetryStore& store)
{
    const int rows = lap_count * samples_per_lap;
    // 42000 rows of 10 values with slack per row, plus three delta columns per lap sample and
    // fixed headroom.
    store.reserve_store_space(rows * int(channels.size() + 4) + lap_count * samples_per_lap * 3 + 1000);
    std::vector<std::vector<float>> outing_rows;
    double distance = 0;
    for (int i = 0; i < rows; ++i) {
        const int lap = i / samples_per_lap;
        const double phase = 2 * std::numbers::pi * (i % samples_per_lap) / samples_per_lap;
        // Five speed cycles per lap between 15 and 65 m/s on lap 0, and 0.3 m/s faster on each
        // later lap. Because the sine averages to zero, lap 0 is about 40 × 120 = 4800 m long,
        // inside the 0 to 5000 distance axes.
        const double speed = 40 + 25 * std::sin(5 * phase) + lap * 0.3;  // m/s
        distance += speed * sample_seconds;
        // Distance along a circle of radius 700 places x and z on that circle, inside the ±900
        // track-map axes.
        const double angle = distance / track_radius;
        // Throttle and brake take the positive and negative halves of one sine, so only one is
        // ever non-zero. Gear 1 + int(speed / 12) runs from 2 at 15 m/s to 6 at 65 m/s.
        outing_rows.push_back({float(i * sample_seconds), float(distance), float(speed * 2.2371365),
                               float(3000 + 80 * speed), float(std::max(0.0, std::sin(5 * phase))),
                               float(std::max(0.0, -std::sin(5 * phase))), float(1 + int(speed / 12)),
                               float(0.3 * std::cos(5 * phase)), float(track_radius * std::cos(angle)),
                               float(track_radius * std::sin(angle))});
    }
    push_block(store, block_outing, 0, channels, outing_rows);
    // Parent 1 is the outing block, the first one opened, so the lap blocks become blocks 2 to 8.
    for (int lap = 0; lap < lap_count; ++lap) {
        const int block = store.open_block(block_lap, 1, "");
        // Lap 1, for example, spans 120 s to (12000 − 1) × 0.02 = 239.98 s.
        for (float value : {float(lap + 2), float(lap * samples_per_lap * sample_seconds),
                            float(((lap + 1) * samples_per_lap - 1) * sample_seconds), 0.0f, 0.0f})
            store.push_value(value);
        // Slot 0 set to 1 marks the lap as shown; slot 1 takes the next lap colour.
        store.block_extra[block][0] = 1;
        store.block_extra[block][1] = store.lap_colours.next_lap_colour();
    }
    for (int lap = 0; lap < lap_count; ++lap) {
        std::vector<std::vector<float>> delta_rows;
        for (int i = 0; i < samples_per_lap; ++i)
            delta_rows.push_back({float(i * sample_seconds),
                                  outing_rows[size_t(lap * samples_per_lap + i)][1] -
                                      outing_rows[size_t(lap * samples_per_lap)][1],
                                  float(0.3 * lap * std::sin(i * 0.001))});
        const int lap_block = 2 + lap;
        push_block(store, block_delta_series, int16_t(lap_block), {"time", "distance", "dtime"}, delta_rows);
        // The delta block just pushed is the last one opened, so block_count indexes it; both
        // extra slots get the negated lap block number.
        store.block_extra[store.block_count][0] = -lap_block;
        store.block_extra[store.block_count][1] = -lap_block;
    }
    // Block 8 is the last lap block, lap index 6.
    store.reference_lap = 2 + lap_count - 1;
}

// One panel's axis channels, axis ranges and option words.
struct Graph {
    const char* x;
    const char* y;
    double x_min, x_max, y_min, y_max;
    const char* options;
};

// Three columns of seven graphs, one of them the track map.
// clang-format off
const Graph graphs[max_graphs] = {
    {"distance", "velocity", 0, 5000, 0, 200, "MINORGRID"}, {"distance", "rpm", 0, 5000, 2000, 9000, ""},
    {"distance", "throttle", 0, 5000, 0, 1, ""},            {"distance", "brake", 0, 5000, 0, 1, ""},
    {"distance", "gear", 0, 5000, 0, 7, " NOTONCHANGE"},    {"distance", "steering", 0, 5000, -0.5, 0.5, ""},
    {"distance", "dtime", 0, 5000, -2, 2, ""},              {"x", "z", -900, 900, -900, 900, ""},
    {"time", "velocity", 0, 120, 0, 200, ""},               {"time", "rpm", 0, 120, 2000, 9000, ""},
    {"time", "throttle", 0, 120, 0, 1, ""},                 {"time", "brake", 0, 120, 0, 1, ""},
    {"time", "gear", 0, 120, 0, 7, ""},                     {"time", "steering", 0, 120, -0.5, 0.5, ""},
    {"distance", "velocity", 1000, 2000, 0, 200, "WIDELINES"}, {"distance", "rpm", 1000, 2000, 2000, 9000, ""},
    {"distance", "throttle", 1000, 2000, 0, 1, "DOTS"},     {"distance", "brake", 1000, 2000, 0, 1, ""},
    {"distance", "gear", 1000, 2000, 0, 7, ""},             {"distance", "steering", 1000, 2000, -0.5, 0.5, ""},
    {"velocity", "rpm", 0, 200, 2000, 9000, "DOTS NOLINES"},
};
// clang-format on

class FullRedraw {
public:
    FullRedraw()
    {
        fill_store(store_);
        home_.resize(1920, 1080);
        const GraphArea area = graph_area(1920 * twips_per_pixel, 1080 * twips_per_pixel);
        table_.graph_count = max_graphs;
        for (int g = 0; g < max_graphs; ++g) {
            const Graph& graph = graphs[g];
            table_.graph_x_channel[g] = graph.x;
            table_.graph_y_channel[g] = graph.y;
            table_.graph_x_min[g] = graph.x_min;
            table_.graph_x_max[g] = graph.x_max;
            table_.graph_y_min[g] = graph.y_min;
            table_.graph_y_max[g] = graph.y_max;
            // Each option string gets a space on both sides, so " DOTS NOLINES " for the last
            // graph.
            table_.graph_options[g] = std::string(" ") + graph.options + " ";
            // Only the x-against-z track map gets equal axes.
            table_.graph_equal_axes[g] = table_.graph_x_channel[g] == "x";
            table_.graph_title[g] = std::string(graph.y) + " - " + graph.x;
            // Seven panels per column, filled column by column. For g = 8 that gives column 1 and
            // row 1, so left = 1/3 and top = 1/7.
            const double left = (g / 7) / 3.0, top = (g % 7) / 7.0;
            const GraphBox box{left, left + 1 / 3.0, top, top + 1 / 7.0};
            home_.controls().graph1[g]->setGeometry(pixel_rect(panel_rect(area, box)));
        }
    }

    void redraw() { renderer_.redraw_graphs(); }
    // The zoom window keeps its midpoint as a third value; for 1200 to 1800 that is 1500.
    void set_zoom_window(double from, double to) { zoom_ = {"distance", from, to, (from + to) / 2}; }

private:
    // Members are built in declaration order, so the folder, store and services come before home_,
    // and everything the renderer takes comes before renderer_.
    ScratchFolder folder_;
    TelemetryStore store_;
    Translator translator_{folder_.path()};
    DebugLog log_{folder_.path()};
    NoSettings settings_;
    Home home_{HomeServices{store_, translator_, log_, settings_, folder_.path(), "Vantor 2002 Telemetry"}};
    GraphTable table_;
    ZoomWindow zoom_;
    TrackMap track_map_;
    GraphRenderer renderer_{home_, table_, zoom_, track_map_};
};

void BM_FullRedraw(benchmark::State& state)
{
    // Building the window and store happens outside the timed loop.
    FullRedraw window;
    for (auto _ : state)
        window.redraw();
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_FullRedrawWithZoomWindow(benchmark::State& state)
{
    FullRedraw window;
    // A 600 m zoom window inside the 1000 to 2000 m range of the zoomed panels.
    window.set_zoom_window(1200, 1800);
    for (auto _ : state)
        window.redraw();
}
BENCHMARK(BM_FullRedrawWithZoomWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Drawing needs a QApplication, which needs a platform even without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
