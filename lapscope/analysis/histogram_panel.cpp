#include "lapscope/analysis/histogram_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lapscope/analysis/graph_panel.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/panel_state.h"
#include "lapscope/analysis/trace_colour.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

constexpr int default_band_count = 50;
constexpr double percent = 100;

// The time of the lap a block covers, from the lap's start and end values; a delta-time series
// covers the lap it belongs to. 0 for a block that is neither, or whose values are missing.
double lap_time(const TelemetryStore& store, int block)
{
    const int lap = store.block_type[block] == block_delta_series ? store.block_parent[block] : block;
    if (lap < 1 || lap > store.block_count || store.block_type[lap] != block_lap ||
        store.block_start[lap] + 2 > store.tape_used)
        return 0;
    return double(store.at(lap, 2)) - store.at(lap, 1);
}

// The percentage of its lap that one sample interval of the block makes up.
double sample_share(GraphPanel& panel, int block)
{
    std::vector<float>& time = panel.scratch.series_t;
    const int count = read_series(panel.store, block, "time", time);
    const double lap = lap_time(panel.store, block);
    if (count < 2 || lap == 0)
        return 0;
    const double share = (double(time[2]) - time[1]) * percent / lap;
    return std::isfinite(share) ? share : 0;
}

}  // namespace

std::optional<int> HistogramBands::band_of(double value) const
{
    if (count == 0 || !(value > lower(0) && value <= upper(count - 1)))
        return std::nullopt;
    // The band found by division, or its neighbour when the edges' rounding disagrees.
    const double guess = std::floor((value - first_edge) / width);
    for (double k = std::max(0.0, guess - 1); k <= std::min(guess + 1, count - 1.0); ++k)
        if (lower(int(k)) < value && value <= upper(int(k)))
            return int(k);
    return std::nullopt;
}

HistogramBands histogram_bands(double x_min, double x_max, std::string_view options)
{
    HistogramBands bands{x_min, (x_max - x_min) / default_band_count, 0};
    const std::string band_width = get_field_value(options, "BANDS");
    if (!band_width.empty())
        bands.width = number_at_start(band_width);
    if (!(bands.width > 0) || !std::isfinite(bands.width) || !std::isfinite(x_min))
        return bands;
    while (bands.count < HistogramBands::max_count && bands.lower(bands.count) <= x_max - 1)
        ++bands.count;
    return bands;
}

std::vector<double> histogram_time_shares(GraphPanel& panel, int block, const HistogramBands& bands)
{
    std::vector<double> time_in_band(static_cast<std::size_t>(bands.count));
    const double share = sample_share(panel, block);
    std::vector<float>& values = panel.scratch.series_y;
    const int count = read_series(panel.store, block, panel.table.graph_y_channel[panel.g], values);
    for (int i = 1; i <= count; ++i)
        if (const std::optional<int> band = bands.band_of(values[i]))
            time_in_band[*band] += share;
    return time_in_band;
}

void draw_histogram(GraphPanel& panel, int block)
{
    const GraphTable& table = panel.table;
    const int g = panel.g;
    const std::string& options = table.graph_options[g];
    const HistogramBands bands = histogram_bands(table.graph_x_min[g], table.graph_x_max[g], options);
    if (bands.count == 0 || table.graph_y_min[g] == table.graph_y_max[g])
        return;

    const std::vector<double> time_in_band = histogram_time_shares(panel, block, bands);
    std::vector<QPointF>& points = panel.scratch.line_points;
    points.clear();
    if (options.find(" BARS ") != std::string::npos) {
        // A staircase rising from 0 at the first lower edge, open at the right.
        points.emplace_back(bands.lower(0), 0);
        for (int k = 0; k < bands.count; ++k) {
            points.emplace_back(bands.lower(k), time_in_band[k]);
            points.emplace_back(bands.upper(k), time_in_band[k]);
        }
    } else {
        for (int k = 0; k < bands.count; ++k)
            points.emplace_back((bands.lower(k) + bands.upper(k)) / 2, time_in_band[k]);
    }

    Canvas& canvas = panel.canvas;
    const KeptPanelState kept(canvas);
    // The whole drawing area, without the frame's margins: y reads as percent of the lap.
    canvas.set_scale(table.graph_x_min[g], table.graph_y_max[g], table.graph_x_max[g], table.graph_y_min[g]);
    canvas.set_draw_width(options.find(" WIDELINES ") != std::string::npos ? 2 : 1);
    canvas.polyline(points, drawn_colour(panel.store, block));
    canvas.set_draw_width(1);
}

}  // namespace lapscope
