#include "lapscope/analysis/trace_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "lapscope/analysis/graph_frame.h"
#include "lapscope/analysis/graph_panel.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/shading_option.h"
#include "lapscope/analysis/trace_colour.h"
#include "lapscope/analysis/trace_statistics.h"
#include "lapscope/data/store/colour_helpers.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/trace_painter.h"

namespace lapscope {

namespace {

// Samples with an x this far from 0 or farther are no positions: they and the segments to
// their neighbours are left out.
constexpr double x_limit = 100000;
constexpr double dimmed_brightness = 0.5;
// Shaded traces run from 40 % of their colour at the shading minimum to full colour.
constexpr double shade_floor = 0.4;
// Dot radius in pixels (30 twips) while the window pass draws; half of it otherwise.
constexpr double window_dot_pixels = 2;
constexpr double dot_pixels = 1;
// Track maps: the pen is 1.8 value units (metres) wide, kept within 2 to 20 pixels.
constexpr double map_pen_units = 1.8;
constexpr double map_pen_min_pixels = 2;
constexpr double map_pen_max_pixels = 20;

struct TraceStyle {
    bool lines;
    bool dots;
    bool flat_only;  // NOTONCHANGE: samples whose y changed are left out
    int width;
};

TraceStyle trace_style(const std::string& options, bool track_map, const Canvas& canvas)
{
    const auto has = [&](const char* word) { return options.find(word) != std::string::npos; };
    TraceStyle style{!has(" NOLINES "), has(" DOTS "), has(" NOTONCHANGE "), has(" WIDELINES ") ? 2 : 1};
    if (track_map) {
        const double pixels = std::clamp(canvas.width_in_pixels(map_pen_units), map_pen_min_pixels, map_pen_max_pixels);
        style.width = static_cast<int>(std::lround(pixels));
    }
    return style;
}

// The series of one block, each from index 1.
struct TraceSamples {
    std::span<const float> x;
    std::span<const float> y;
    int count;
    std::span<const float> zoom;  // the zoom channel
    int zoom_count;
};

// Brightness by a third channel; none when the graph has no usable ZVALUE option or the block
// does not carry the channel.
class Shading {
public:
    Shading() = default;
    Shading(std::span<const float> values, int count, const ShadingOption& option)
        : values_(values)
        , count_(count)
        , minimum_(option.minimum)
        , span_(option.maximum - option.minimum)
    {
    }
    explicit operator bool() const { return count_ > 0; }

    // The pass colour scaled by the mean shading value of samples i - 1 and i; samples the
    // channel does not reach keep the pass colour.
    Colour colour(Colour pass_colour, int i) const
    {
        if (i > count_)
            return pass_colour;
        const double mean = (double(values_[i - 1]) + values_[i]) / 2;
        const double share = std::clamp((mean - minimum_) / span_, 0.0, 1.0);
        return scale_colour(pass_colour, shade_floor + (1 - shade_floor) * share);
    }

private:
    std::span<const float> values_;
    int count_ = 0;
    double minimum_ = 0;
    double span_ = 1;
};

Shading trace_shading(GraphPanel& panel, int block)
{
    const std::optional<ShadingOption> option = shading_option(panel.table.graph_options[panel.g]);
    // A range of no width cannot shade: such a trace is drawn unshaded.
    if (!option || option->maximum == option->minimum)
        return {};
    const int count = read_series(panel.store, block, option->channel, panel.scratch.series_shade);
    return {panel.scratch.series_shade, count, *option};
}

struct Pass {
    Colour colour;
    double dot_radius;
    // The window pass draws only the samples inside the zoom window, and counts them.
    const ZoomWindow* window;
};

// Samples far off or no number are no positions.
bool on_axis(const TraceSamples& samples, int i)
{
    return std::abs(samples.x[i]) < x_limit;  // false for NaN too
}

bool inside(const ZoomWindow& window, const TraceSamples& samples, int i)
{
    return i <= samples.zoom_count && window.zoom_from < samples.zoom[i] && samples.zoom[i] < window.zoom_to;
}

// Lines alone in the pass colour: each run of samples on the axis is one line, drawn at once.
void draw_plain_lines(TracePainter& trace, const TraceSamples& samples, Colour colour)
{
    int i = 1;
    while (i <= samples.count) {
        while (i <= samples.count && !on_axis(samples, i))
            ++i;
        const int first = i;
        while (i <= samples.count && on_axis(samples, i))
            ++i;
        const auto run = static_cast<std::size_t>(i - first);
        trace.polyline(samples.x.subspan(static_cast<std::size_t>(first), run),
                       samples.y.subspan(static_cast<std::size_t>(first), run), colour);
    }
}

// Draws one pass over every sample; returns the drawing colour the pass ends with.
Colour draw_pass(GraphPanel& panel, const TraceSamples& samples, const TraceStyle& style, const Shading& shading,
                 const Pass& pass, TraceStatistics& statistics)
{
    TracePainter trace(panel.canvas, pass.dot_radius);
    if (style.lines && !style.dots && !style.flat_only && !shading && !pass.window) {
        draw_plain_lines(trace, samples, pass.colour);
        return pass.colour;
    }
    const auto point = [&](int i) { return QPointF(samples.x[i], samples.y[i]); };
    int last_drawn = 0;  // the sample the line stopped at
    Colour drawing = pass.colour;
    for (int i = 2; i <= samples.count; ++i) {
        if (!on_axis(samples, i) || !on_axis(samples, i - 1))
            continue;
        if (shading)
            drawing = shading.colour(pass.colour, i);
        if (style.flat_only && samples.y[i] != samples.y[i - 1])
            continue;
        if (pass.window) {
            if (!inside(*pass.window, samples, i))
                continue;
            statistics.add(samples.y[i]);
        }
        if (style.lines) {
            if (last_drawn != i - 1)
                trace.move_to(point(i - 1));
            trace.line_to(point(i), drawing);
            last_drawn = i;
        }
        if (style.dots)
            trace.dot(point(i), drawing);
    }
    return drawing;
}

}  // namespace

void draw_trace(GraphPanel& panel, const ZoomWindow& zoom, int block, Colour colour)
{
    const std::string& x_channel = panel.table.graph_x_channel[panel.g];
    const std::string& y_channel = panel.table.graph_y_channel[panel.g];
    const std::string& options = panel.table.graph_options[panel.g];
    GraphScratch& scratch = panel.scratch;
    Canvas& canvas = panel.canvas;

    // A channel the block lacks gives no samples; the other one alone draws nothing, so it is
    // not read.
    const int y_count = read_series(panel.store, block, y_channel, scratch.series_y);
    const int count = y_count == 0 ? 0
                                   : std::min(y_count, read_series(panel.store, block, x_channel, scratch.series_x));
    if (count == 0)
        return;
    if (shows_speed_in_kmh(y_channel, panel.display_in_mph)) {
        const auto kmh = static_cast<float>(stored_speed_to_kmh);
        std::for_each_n(scratch.series_y.begin() + 1, count, [kmh](float& v) { v *= kmh; });
    }

    const bool zoom_pending = !zoom.zoom_channel.empty();
    const int zoom_count = zoom_pending ? read_series(panel.store, block, zoom.zoom_channel, scratch.series_z) : 0;
    const bool dimmed = zoom_pending && y_channel != zoom.zoom_channel && zoom_count > 0;
    if (is_reference_trace(panel.store, block))
        colour = reference_trace_colour;
    const TraceSamples samples{scratch.series_x, scratch.series_y, count, scratch.series_z, zoom_count};

    const TraceStyle style = trace_style(options, x_channel == "x" && y_channel == "z", canvas);
    const Shading shading = trace_shading(panel, block);
    canvas.set_draw_mode(DrawMode::copy);
    canvas.set_draw_width(style.width);
    canvas.set_fore_colour(colour);
    canvas.set_fill_colour(colour);
    canvas.set_fill_style(dimmed ? FillStyle::transparent : FillStyle::solid);

    const double pixel = std::abs(canvas.scale_width()) / std::max(1, canvas.width());  // in x units
    TraceStatistics statistics;
    Colour drawing = draw_pass(panel, samples, style, shading,
                               {dimmed ? scale_colour(colour, dimmed_brightness) : colour, dot_pixels * pixel, nullptr},
                               statistics);
    if (zoom_pending)
        drawing = draw_pass(panel, samples, style, shading, {colour, window_dot_pixels * pixel, &zoom}, statistics);

    if ((x_channel == "time" || x_channel == "distance") && statistics.count > 0) {
        canvas.set_fore_colour(drawing);
        print_statistics(panel, statistics, y_channel == "dtime");
    }
    canvas.set_draw_mode(DrawMode::copy);
    canvas.set_draw_width(1);
    canvas.set_fill_style(FillStyle::transparent);
    canvas.set_fill_colour(rgb(0, 0, 0));
}

}  // namespace lapscope
