#include "lapscope/analysis/graph_zoom.h"

#include <algorithm>
#include <cmath>

#include "lapscope/analysis/box_distance_window.h"
#include "lapscope/analysis/graph_renderer.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/layout_loader.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/key_codes.h"

namespace lapscope {

namespace {

// The selection band, and the pen that takes it off again at the release (the graph is
// redrawn straight after, so the two colours need not match).
constexpr Colour band_colour = rgb(0, 0, 34);
constexpr int band_width = 4;
constexpr Colour band_removal_colour = rgb(20, 20, 100);

// A release whose box spans less of the panel's x extent than this is a click.
constexpr double least_drag_on_time_or_distance = 0.005;
constexpr double least_drag_on_xy = 0.015;
// The right button widens a graph by this about its centre, until its half range reaches the
// limit.
constexpr double widen_factor = 1.5;
constexpr double widest_half_range = 7000;
// A click re-centres a time or distance graph only when it is wider than this.
constexpr double least_width_to_recentre = 6;
// Boxes on x-y graphs smaller than this in either direction leave the ranges alone.
constexpr double smallest_map_box = 20;
constexpr double smallest_box = 1;

bool is_time_or_distance(const std::string& x_channel)
{
    return x_channel == "time" || x_channel == "distance";
}

bool is_special_panel(const std::string& x_channel)
{
    return x_channel == "SUMMARY" || x_channel == "HISTOGRAM";
}

}  // namespace

GraphZoom::GraphZoom(Home& home, GraphTable& table, ZoomWindow& zoom, LayoutLoader& layouts, GraphRenderer& renderer)
    : home_(home)
    , table_(table)
    , zoom_(zoom)
    , layouts_(layouts)
    , renderer_(renderer)
{
}

// --- press and move -------------------------------------------------------------------------

void GraphZoom::mouse_down(int g, int button, double x, double y)
{
    if (is_graph(g)) {
        if (button == mouse_left) {
            drag_x0_ = drag_x1_ = x;
            drag_y0_ = drag_y1_ = y;
            dragging_ = Drag::pressed;
            panel(g).raise();
        } else if (button == mouse_middle) {
            // Not tied to the layout: after choosing another layout in the single view, the
            // next middle click still goes back to the one it came from.
            if (layouts_.toggle_single_graph(single_view_ ? -1 : g))
                single_view_ = !single_view_;
        }
    }
    home_.set_high_priority();
}

void GraphZoom::mouse_move(int g, int buttons, double x, double y)
{
    home_.set_high_priority();
    if (!is_graph(g) || buttons != mouse_left || dragging_ == Drag::none || drawing_band_)
        return;
    drawing_band_ = true;
    Canvas& canvas = panel(g);
    if (dragging_ == Drag::band_drawn)
        draw_band(canvas, band_colour, band_width);
    dragging_ = Drag::band_drawn;
    drag_x1_ = x;
    drag_y1_ = y;
    if (is_time_or_distance(table_.graph_x_channel[g])) {
        // A vertical strip over the graph's whole height.
        drag_y0_ = table_.graph_y_min[g];
        drag_y1_ = 2 * table_.graph_y_max[g];
    }
    draw_band(canvas, band_colour, band_width);
    drawing_band_ = false;
}

void GraphZoom::draw_band(Canvas& canvas, Colour colour, int width)
{
    canvas.set_draw_mode(DrawMode::xor_pen);
    canvas.set_draw_width(width);
    canvas.filled_box(drag_x0_, drag_y0_, drag_x1_, drag_y1_, colour);
    canvas.set_draw_mode(DrawMode::copy);
    canvas.set_draw_width(1);
}

// --- release --------------------------------------------------------------------------------

void GraphZoom::mouse_up(int g, int button, double, double)
{
    if (!is_graph(g) || is_special_panel(table_.graph_x_channel[g]))
        return;  // a band drawn on a special panel stays until the panel is drawn again
    Release release;
    if (button == mouse_left && dragging_ != Drag::none)
        release = selection(g);
    else if (button == mouse_right)
        release = widened(g);
    else
        return;  // a middle release: its press switched the view, there is nothing to zoom
    if (is_time_or_distance(table_.graph_x_channel[g]))
        release_on_time_or_distance_graph(g, release);
    else
        release_on_xy_graph(g, release);
}

GraphZoom::Release GraphZoom::selection(int g)
{
    draw_band(panel(g), band_removal_colour, 1);
    dragging_ = Drag::none;
    return {Box{std::min(drag_x0_, drag_x1_), std::max(drag_x0_, drag_x1_), std::min(drag_y0_, drag_y1_),
                std::max(drag_y0_, drag_y1_)},
            true, false};
}

GraphZoom::Release GraphZoom::widened(int g) const
{
    Box box = ranges(g);
    const double half_x = (box.to - box.from) / 2;
    const double half_y = (box.top - box.bottom) / 2;
    const double centre_x = (box.from + box.to) / 2;
    const double centre_y = (box.bottom + box.top) / 2;
    if (half_x < widest_half_range) {
        box.from = centre_x - widen_factor * half_x;
        box.to = centre_x + widen_factor * half_x;
        if (!is_time_or_distance(table_.graph_x_channel[g])) {
            box.bottom = centre_y - widen_factor * half_y;
            box.top = centre_y + widen_factor * half_y;
        }
    }
    return {box, false, true};
}

void GraphZoom::release_on_time_or_distance_graph(int g, Release release)
{
    const std::string channel = table_.graph_x_channel[g];
    Box& box = release.box;
    bool offers_window = release.selected;
    if (std::abs(box.to - box.from) / std::abs(panel(g).scale_width()) <= least_drag_on_time_or_distance) {
        // A click: the graph keeps its width and centres on the click.
        const double centre = (box.from + box.to) / 2;
        const double width = table_.graph_x_max[g] - table_.graph_x_min[g];
        if (width > least_width_to_recentre) {
            box.from = centre - width / 2;
            box.to = centre + width / 2;
            offers_window = false;
            release.set_ranges = true;
        }
    }
    // A selection is only shown as a box until Enter applies it.
    if (offers_window)
        zoom_ = {channel, box.from, box.to, (box.from + box.to) / 2};
    if (release.set_ranges)
        set_x_range(g, box.from, box.to);
    renderer_.redraw_graph(g);
    for (int i = 0; i < table_.graph_count; ++i) {
        if (i == g)
            continue;
        const bool same_channel = table_.graph_x_channel[i] == channel;
        if (release.set_ranges && same_channel)
            set_x_range(i, box.from, box.to);
        if (same_channel || release.selected)
            renderer_.redraw_graph(i);
    }
}

void GraphZoom::release_on_xy_graph(int g, Release release)
{
    Box box = release.box;
    if (std::abs(box.to - box.from) / std::abs(panel(g).scale_width()) > least_drag_on_xy) {
        const bool map = table_.graph_x_channel[g] == "x" || table_.graph_y_channel[g] == "z";
        const double smallest = map ? smallest_map_box : smallest_box;
        if (box.to - box.from > smallest && box.top - box.bottom > smallest)
            set_ranges(g, box);
        else
            box = ranges(g);
        if (release.selected) {
            offer_distance_window_of(g, box);
            redraw_all_from(g);
        } else {
            renderer_.redraw_graph(g);
        }
        return;
    }
    // A click: the graph keeps its size and centres on the click.
    const double centre_x = (box.from + box.to) / 2;
    const double centre_y = (box.bottom + box.top) / 2;
    const Box present = ranges(g);
    const double half_width = (present.to - present.from) / 2;
    const double half_height = (present.top - present.bottom) / 2;
    set_ranges(g, {centre_x - half_width, centre_x + half_width, centre_y - half_height, centre_y + half_height});
    renderer_.redraw_graph(g);
}

void GraphZoom::offer_distance_window_of(int g, const Box& box)
{
    const BoxDistanceWindow window = box_distance_window(home_.data_context().store, renderer_.scratch(),
                                                         table_.graph_x_channel[g], table_.graph_y_channel[g], box.from,
                                                         box.to, box.bottom, box.top);
    zoom_ = {"distance", window.from, window.to, (window.from + window.to) / 2};
    // A box round a whole lap offers no window; neither does one that holds no sample.
    if (window.whole_lap || !window.found())
        zoom_.zoom_channel.clear();
}

// --- graph table ----------------------------------------------------------------------------

GraphZoom::Box GraphZoom::ranges(int g) const
{
    return {table_.graph_x_min[g], table_.graph_x_max[g], table_.graph_y_min[g], table_.graph_y_max[g]};
}

void GraphZoom::set_ranges(int g, const Box& box)
{
    set_x_range(g, box.from, box.to);
    table_.graph_y_min[g] = box.bottom;
    table_.graph_y_max[g] = box.top;
}

void GraphZoom::set_x_range(int g, double from, double to)
{
    table_.graph_x_min[g] = from;
    table_.graph_x_max[g] = to;
}

void GraphZoom::redraw_all_from(int g)
{
    renderer_.redraw_graph(g);
    for (int i = 0; i < table_.graph_count; ++i)
        if (i != g)
            renderer_.redraw_graph(i);
}

bool GraphZoom::is_graph(int g) const
{
    return g >= 0 && g < table_.graph_count;
}

Canvas& GraphZoom::panel(int g)
{
    return *home_.controls().graph1[static_cast<std::size_t>(g)];
}

// --- wiring ---------------------------------------------------------------------------------

void connect_graph_panels(HomeControls& controls, GraphZoom& zoom)
{
    for (int g = 0; g < HomeControls::graph_panel_count; ++g) {
        Canvas* panel = controls.graph1[static_cast<std::size_t>(g)];
        QObject::connect(panel, &Canvas::mouse_pressed, panel,
                         [&zoom, g](int button, double x, double y) { zoom.mouse_down(g, button, x, y); });
        QObject::connect(panel, &Canvas::mouse_moved, panel,
                         [&zoom, g](int buttons, double x, double y) { zoom.mouse_move(g, buttons, x, y); });
        QObject::connect(panel, &Canvas::mouse_released, panel,
                         [&zoom, g](int button, double x, double y) { zoom.mouse_up(g, button, x, y); });
        QObject::connect(panel, &Canvas::key_released, panel,
                         [&zoom, g](int key) { zoom.key_up(g, key_code_from_qt(key)); });
    }
}

}  // namespace lapscope
