#pragma once

#include <QPointF>
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "lapscope/analysis/home_placement.h"
#include "lapscope/data/layouts/layout_file.h"  // max_graphs

namespace lapscope {

class Canvas;
class DebugLog;
class TelemetryStore;
class Translator;
struct GraphTable;

// Where a summary graph's value columns go: in the large font when all of them fit the panel's
// width, else in the largest font down to the small one in which they do; where even that is
// too narrow, only the first columns that fit whole are drawn.
struct SummaryColumns {
    double font_size = 0;  // of the values
    double first_x = 0;
    double spacing = 0;
    int shown = 0;
};

// The main window's working memory for drawing graphs, allocated once and reused by every
// drawing. The series buffers hold one channel of one block each from index 1 (index 0 is not
// used); no drawing keeps data in them from one call to the next.
struct GraphScratch {
    static constexpr int series_capacity = 9000;

    GraphScratch();

    std::vector<float> series_x;
    std::vector<float> series_y;
    std::vector<float> series_z;      // the zoom window's channel
    std::vector<float> series_t;      // time, for histograms
    std::vector<float> series_shade;  // the shading channel of a ZVALUE graph
    // Blocks that printed a column (statistics table, summary) in the graph being drawn.
    int items_drawn = 0;
    // Per graph, its summary's columns, fitted while it has none drawn.
    std::array<SummaryColumns, max_graphs> summary_columns{};
    // Room for the points of a histogram's line.
    std::vector<QPointF> line_points;
};

// Reads `expression` of `block` into `series` from index 1 and returns the count. A block with
// more samples than the buffer holds makes the buffer grow, so no trace is cut short.
int read_series(TelemetryStore& store, int block, std::string_view expression, std::vector<float>& series);

// One graph panel being drawn, with what its drawings read of the main window.
struct GraphPanel {
    Canvas& canvas;  // graph1(g), in the value coordinates its frame set
    int g;
    const GraphTable& table;
    GraphScratch& scratch;
    TelemetryStore& store;
    Translator& translator;
    DebugLog& log;
    const std::filesystem::path& program_folder;
    double display_in_mph;  // 0 shows speeds in km/h
    FontSizes font_sizes;
};

}  // namespace lapscope
