#include "lapscope/analysis/graph_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "lapscope/analysis/fixed_point_text.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/shading_option.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

// Twice the margin round the value range, in twips of the panel's width or height.
constexpr double margin_twips = 20;
constexpr double label_font_points = 7;
// Labels at the ends of an axis keep this far from the frame's box.
constexpr double label_gap_pixels = 2;
constexpr double title_font_points = 8;
constexpr double title_right_gap_twips = 100;
constexpr double title_top_twips = 40;
// A grid step fits fewer than this many times into half the range.
constexpr double steps_per_half_range = 13;
constexpr int smallest_step_exponent = -2;  // 0.01
constexpr int largest_step_exponent = 5;    // 100000
// y labels stand at least this many label heights apart; their interval doubles up to this often.
constexpr double label_spacing_heights = 1.5;
constexpr int label_interval_doublings = 4;
// More grid lines than this on an axis would only fill the panel (a range far beyond what the
// largest step is made for); that axis then gets no lines and labels.
constexpr double max_grid_lines = 10000;

struct ValueRange {
    double xmin, xmax, ymin, ymax;
};

// The value range widened by the margins: what the panel's edges show.
struct PanelWindow {
    double left, right, bottom, top;
};

// A histogram's y axis is a share of the lap's time whatever its y channel is.
ValueRange table_range(const GraphTable& table, int g, double display_in_mph)
{
    ValueRange range{table.graph_x_min[g], table.graph_x_max[g], table.graph_y_min[g], table.graph_y_max[g]};
    if (table.graph_x_channel[g] != "HISTOGRAM" && shows_speed_in_kmh(table.graph_y_channel[g], display_in_mph)) {
        range.ymin *= stored_speed_to_kmh;
        range.ymax *= stored_speed_to_kmh;
    }
    return range;
}

// One value unit as long on both axes: the range is widened about its centre to the panel's
// shape, keeping the table's range fully visible (and a reversed axis reversed). False for an
// empty range.
bool fit_equal_axes(ValueRange& range, double width, double height)
{
    const double dx = range.xmax - range.xmin;
    const double dy = range.ymax - range.ymin;
    if (dx == 0 || dy == 0)
        return false;
    const double twips_per_unit = std::min(width / std::abs(dx), height / std::abs(dy));
    const double cx = (range.xmin + range.xmax) / 2;
    const double cy = (range.ymin + range.ymax) / 2;
    const double half_x = std::copysign(width / (2 * twips_per_unit), dx);
    const double half_y = std::copysign(height / (2 * twips_per_unit), dy);
    range = {cx - half_x, cx + half_x, cy - half_y, cy + half_y};
    return true;
}

// Empty when the window has no width or height, or is beyond numbers.
std::optional<PanelWindow> panel_window(const ValueRange& range, double width, double height)
{
    const double hx = (range.xmax - range.xmin) / 2, cx = (range.xmin + range.xmax) / 2;
    const double hy = (range.ymax - range.ymin) / 2, cy = (range.ymin + range.ymax) / 2;
    const double mx = margin_twips * hx / width;
    const double my = margin_twips * hy / height;
    const PanelWindow window{cx - hx - mx, cx + hx + mx, cy - hy - my, cy + hy + my};
    const bool finite = std::isfinite(window.left) && std::isfinite(window.right) && std::isfinite(window.bottom) &&
                        std::isfinite(window.top);
    if (!finite || window.left == window.right || window.bottom == window.top)
        return std::nullopt;
    return window;
}

bool usable(const AxisGrid& grid)
{
    return std::isfinite(grid.at(grid.first)) && std::isfinite(grid.at(grid.last)) &&
           grid.last - grid.first <= max_grid_lines;
}

// Lines across the range at every step / `parts` from one step before the first grid index
// to one step after the last.
void draw_grid_lines(Canvas& panel, const ValueRange& range, const AxisGrid& gx, const AxisGrid& gy, int parts,
                     Colour colour)
{
    if (usable(gx)) {
        for (double j = gx.first * parts - 1; j <= (gx.last + 1) * parts; ++j) {
            const double x = j * gx.step / parts;
            panel.line(x, range.ymin, x, range.ymax, colour);
        }
    }
    if (usable(gy)) {
        for (double j = gy.first * parts - 1; j <= (gy.last + 1) * parts; ++j) {
            const double y = j * gy.step / parts;
            panel.line(range.xmin, y, range.xmax, y, colour);
        }
    }
}

// Where a text of `extent` starting at `start` and running in direction `dir` (+1 or -1) lies
// within from .. to: moved inwards as far as it would stick out.
double kept_inside(double start, double extent, double from, double to, double dir)
{
    if ((start - from) * dir < 0)
        start = from;
    if ((start + dir * extent - to) * dir > 0)
        start = to - dir * extent;
    return start;
}

// A printed label's box in value units.
struct LabelBox {
    double left, right, bottom, top;  // in either order on each axis
    bool overlaps(const LabelBox& other) const
    {
        const auto apart = [](double a1, double a2, double b1, double b2) {
            return std::max(a1, a2) <= std::min(b1, b2) || std::max(b1, b2) <= std::min(a1, a2);
        };
        return !apart(left, right, other.left, other.right) && !apart(bottom, top, other.bottom, other.top);
    }
};

// Where labels may lie: inside the frame's box, clear of its lines, which are drawn over them.
ValueRange label_room(const Canvas& panel, const ValueRange& range, const PanelWindow& window)
{
    const double gap_x = label_gap_pixels * (window.right - window.left) / panel.width();
    const double gap_y = label_gap_pixels * (window.top - window.bottom) / panel.height();
    return {range.xmin + gap_x, range.xmax - gap_x, range.ymin + gap_y, range.ymax - gap_y};
}

// Labels at every grid line but the first, centred on it, standing on the bottom of the range;
// one at an end of the frame's box is moved inside it, and one that would cover a y label is left out.
void draw_x_labels(Canvas& panel, const ValueRange& range, const PanelWindow& window, const AxisGrid& gx,
                   const std::vector<LabelBox>& y_labels)
{
    if (!usable(gx))
        return;
    const double right = window.right > window.left ? 1 : -1;
    const double up = window.top > window.bottom ? 1 : -1;
    const ValueRange room = label_room(panel, range, window);
    for (double k = gx.first + 1; k <= gx.last; ++k) {
        const std::string text = trim(fixed_point_text(gx.at(k), gx.decimals));
        const double width = panel.text_width(text);
        const double left = kept_inside(gx.at(k) - right * width / 2, width, room.xmin, room.xmax, right);
        const double top = range.ymin + up * panel.text_height(text);
        const LabelBox box{left, left + right * width, range.ymin, top};
        if (std::ranges::any_of(y_labels, [&](const LabelBox& y_label) { return box.overlaps(y_label); }))
            continue;
        panel.set_current_position(left, top);
        panel.print(text);
    }
}

// Labels from the second grid line on, at an interval of 1, 2, 4, 8 or 16 steps so that they
// do not overlap in a low panel; each at the left edge of the range, centred on its line, or
// moved inside the frame's box where that would cut it at the top or bottom. Returns their boxes.
std::vector<LabelBox> draw_y_labels(Canvas& panel, const ValueRange& range, const PanelWindow& window,
                                    const AxisGrid& gy)
{
    std::vector<LabelBox> boxes;
    if (!usable(gy))
        return boxes;
    const double right = window.right > window.left ? 1 : -1;
    const double up = window.top > window.bottom ? 1 : -1;
    double interval = 1;
    for (int i = 0; i < label_interval_doublings; ++i)
        if (interval * gy.step < label_spacing_heights * panel.text_height("1234"))
            interval *= 2;
    const ValueRange room = label_room(panel, range, window);
    for (double k = gy.first + 1; k <= gy.last; k += interval) {
        const std::string text = "  " + trim(fixed_point_text(gy.at(k), gy.decimals));
        const double height = panel.text_height(text);
        const double bottom = kept_inside(gy.at(k) - up * height / 2, height, room.ymin, room.ymax, up);
        boxes.push_back({range.xmin, range.xmin + right * panel.text_width(text), bottom, bottom + up * height});
        panel.set_current_position(range.xmin, bottom + up * height);
        panel.print(text);
    }
    return boxes;
}

bool draws_grid(const GraphTable& table, int g)
{
    return table.graph_x_channel[g] != "SUMMARY" && table.graph_options[g].find("NOGRID") == std::string::npos;
}

void draw_grid_part(Canvas& panel, const GraphTable& table, int g, const ZoomWindow& zoom, const ValueRange& range,
                    const PanelWindow& window)
{
    panel.set_font_size(label_font_points);
    if (!zoom.zoom_channel.empty() && table.graph_x_channel[g] == zoom.zoom_channel) {
        // The whole height, margins included, under the grid.
        panel.filled_box(zoom.zoom_from, window.top, zoom.zoom_to, window.bottom, zoom_window_fill);
        panel.box(zoom.zoom_from, window.top, zoom.zoom_to, window.bottom, zoom_window_outline);
    }
    panel.set_fore_colour(frame_colour);

    const AxisGrid gx = axis_grid(range.xmin, range.xmax);
    const AxisGrid gy = axis_grid(range.ymin, range.ymax);
    if (table.graph_options[g].find(" MINORGRID ") != std::string::npos)
        draw_grid_lines(panel, range, gx, gy, 10, minor_grid_colour);
    draw_grid_lines(panel, range, gx, gy, 1, major_grid_colour);

    draw_x_labels(panel, range, window, gx, draw_y_labels(panel, range, window, gy));

    panel.line(range.xmin, 0, range.xmax, 0, frame_colour);
    panel.line(0, range.ymin, 0, range.ymax, frame_colour);
}

// The title lines and the shading note.
std::vector<std::string> title_lines(const GraphTable& table, int g)
{
    std::vector<std::string> lines{table.graph_title[g]};
    if (!table.graph_title_right[g].empty())
        lines.push_back(table.graph_title_right[g]);
    if (const auto shading = shading_option(table.graph_options[g]))
        lines.push_back("(shaded according to " + shading->channel + ")");
    return lines;
}

void set_title_font(Canvas& panel)
{
    panel.set_font_name("Arial");
    panel.set_font_size(title_font_points);
    panel.set_font_bold(true);
}

// The title lines, right-aligned at the top of the panel, in twips.
void draw_titles(Canvas& panel, const GraphTable& table, int g, const PanelWindow& window)
{
    const double font_points = panel.font_size();
    panel.set_scale_mode(ScaleMode::twips);
    set_title_font(panel);
    panel.set_fore_colour(frame_colour);
    double top = title_top_twips;
    for (const std::string& line : title_lines(table, g)) {
        if (!line.empty()) {
            panel.set_current_position(panel.scale_width() - title_right_gap_twips - panel.text_width(line), top);
            panel.print(line);
        }
        top += panel.text_height(line);
    }
    panel.set_scale(window.left, window.top, window.right, window.bottom);
    panel.set_font_size(font_points);
    panel.set_font_bold(false);
}

}  // namespace

AxisGrid axis_grid(double min, double max)
{
    const double half = (max - min) / 2;
    AxisGrid grid;
    grid.exponent = smallest_step_exponent;
    while (!(std::abs(half / std::pow(10.0, grid.exponent)) < steps_per_half_range) &&
           grid.exponent < largest_step_exponent)
        ++grid.exponent;
    grid.step = std::pow(10.0, grid.exponent);
    // A reversed range keeps its grid: the lines run from its smaller end to its larger one.
    grid.first = std::floor(std::min(min, max) / grid.step);
    grid.last = std::floor(std::max(min, max) / grid.step);
    grid.decimals = std::max(0, 1 - grid.exponent);
    return grid;
}

double titles_bottom(Canvas& panel, const GraphTable& table, int g)
{
    const double font_points = panel.font_size();
    const bool bold = panel.font_bold();
    set_title_font(panel);
    double bottom = title_top_twips;
    for (const std::string& line : title_lines(table, g))
        bottom += panel.text_height(line);
    panel.set_font_size(font_points);
    panel.set_font_bold(bold);
    return bottom;
}

void draw_graph_frame(Canvas& panel, const GraphTable& table, int g, const ZoomWindow& zoom, double display_in_mph)
{
    if (g < 0 || g >= max_graphs)
        return;
    const double width = panel.width() * twips_per_pixel;
    const double height = panel.height() * twips_per_pixel;
    ValueRange range = table_range(table, g, display_in_mph);
    if (table.graph_equal_axes[g] && !fit_equal_axes(range, width, height))
        return;
    const std::optional<PanelWindow> window = panel_window(range, width, height);
    if (!window)
        return;

    panel.set_draw_mode(DrawMode::copy);
    panel.set_draw_width(1);
    panel.set_fill_style(FillStyle::transparent);
    panel.set_scale(window->left, window->top, window->right, window->bottom);
    panel.set_back_colour(panel_background);
    panel.clear();

    if (draws_grid(table, g))
        draw_grid_part(panel, table, g, zoom, range, *window);
    panel.box(range.xmin, range.ymin, range.xmax, range.ymax, frame_colour);
    draw_titles(panel, table, g, *window);
    panel.set_fore_colour(frame_colour);
}

}  // namespace lapscope
