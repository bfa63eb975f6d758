#pragma once

#include <array>
#include <string>

#include "lapscope/data/layouts/layout_file.h"  // max_graphs (21) and GraphBox

namespace lapscope {

// Image controls (Image1_0..5) that can show the pictures a layout names with "BMP=".
inline constexpr int max_layout_pictures = 6;

// What each graph panel of the current layout shows and over which ranges. Filled by
// load_layout, ranges changed by zooming; read by the frame, trace and panel drawing.
// Entries 0..graph_count-1 are in use. The main window has one more panel (graph1_21) that
// never shows a graph.
struct GraphTable {
    int graph_count = 0;
    // A store channel ("distance", "x", ...) or a panel kind: "SUMMARY", "HISTOGRAM".
    std::array<std::string, max_graphs> graph_x_channel;
    // A channel expression; "NOTE=<file>" for a notes panel; the row list of a summary panel.
    std::array<std::string, max_graphs> graph_y_channel;
    std::array<double, max_graphs> graph_x_min{};
    std::array<double, max_graphs> graph_x_max{};
    std::array<double, max_graphs> graph_y_min{};
    std::array<double, max_graphs> graph_y_max{};
    std::array<bool, max_graphs> graph_equal_axes{};
    std::array<GraphBox, max_graphs> graph_box{};
    // The layout's option text with one blank added before and after it, so that option words
    // can be found as " WORD ".
    std::array<std::string, max_graphs> graph_options;
    // Translated title lines; graph_title_right is empty when there is no second line.
    std::array<std::string, max_graphs> graph_title;
    std::array<std::string, max_graphs> graph_title_right;
};

// The stretch of one x channel chosen with the mouse, painted on every graph of that channel
// until Enter applies it to their ranges. No window is pending while zoom_channel is empty.
struct ZoomWindow {
    std::string zoom_channel;
    double zoom_from = 0;
    double zoom_to = 0;
    double zoom_centre = 0;
};

}  // namespace lapscope
