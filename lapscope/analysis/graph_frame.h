#pragma once

#include <string_view>

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

class Canvas;
struct GraphTable;
struct ZoomWindow;

// Colours of a graph panel's frame.
inline constexpr Colour panel_background = rgb(0, 0, 0);
inline constexpr Colour zoom_window_fill = rgb(0, 0, 34);
inline constexpr Colour zoom_window_outline = rgb(119, 68, 68);
inline constexpr Colour minor_grid_colour = rgb(34, 34, 102);
inline constexpr Colour major_grid_colour = rgb(34, 34, 85);
inline constexpr Colour frame_colour = rgb(85, 102, 119);  // labels, zero axes, frame box, titles

// Stored speeds are miles per hour; this turns them into km/h.
inline constexpr double stored_speed_to_kmh = 3.6 / 2.2371365;

// Whether values of `channel` are shown in km/h rather than as stored: speeds are when
// `display_in_mph` is 0.
inline bool shows_speed_in_kmh(std::string_view channel, double display_in_mph)
{
    return channel == "velocity" && display_in_mph == 0;
}

// The major grid of one axis over the value range min .. max: a power of ten from 0.01 to
// 100000 that fits fewer than 13 times into half the range (100000 however wide it is), and
// the grid indexes of the range's smaller and larger end, floor(end / step). Grid line k lies
// at k * step.
struct AxisGrid {
    int exponent = 0;  // step = 10^exponent
    double step = 1;
    double first = 0;  // whole numbers
    double last = 0;
    int decimals = 0;  // of the axis labels: 3 for a step of 0.01, 2 for 0.1, 1 for 1, else 0
    double at(double k) const { return k * step; }
};
AxisGrid axis_grid(double min, double max);

// How far below the panel's top edge the titles that the frame prints end, in the panel's
// present scale, which must be twips.
double titles_bottom(Canvas& panel, const GraphTable& table, int g);

// Prepares graph panel `panel` for graph g of `table`: sets its value coordinate system (y
// upwards, about 10 twips of margin round the value range, one unit as long on both axes for
// equal-axes graphs), clears it to black and draws the zoom window, grid, labels, zero axes,
// frame box and titles. Number labels stay inside the frame box and clear of each other. An empty
// value range leaves the panel untouched. Speed graphs are shown in km/h when `display_in_mph`
// is 0.
void draw_graph_frame(Canvas& panel, const GraphTable& table, int g, const ZoomWindow& zoom, double display_in_mph);

}  // namespace lapscope
