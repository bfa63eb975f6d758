/*
 * Draws graph panels in two passes: first each panel's background (frame, then a notes panel or
 * track map), then each block's item over it, with the reference lap before the others. panel
 * bundles one graph's canvas with the shared scratch buffers and the data context, so every
 * drawing works in the same buffers. redraw_graphs goes block by block across the graphs and keeps
 * each graph's items_drawn count between blocks.
 */
#include "lapscope/analysis/graph_renderer.h"

#include <array>

#include "lapscope/analysis/graph_frame.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/histogram_panel.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/notes_panel.h"
#include "lapscope/analysis/summary_panel.h"
#include "lapscope/analysis/trace_colour.h"
#include "lapscope/analysis/trace_drawing.h"
#include "lapscope/analysis/track_map_drawing.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

constexpr char notes_prefix[] = "NOTE=";

// Bounded by max_graphs, not by the layout's graph_count.
bool is_graph(int g)
{
    return g >= 0 && g < max_graphs;
}

}  // namespace

GraphRenderer::GraphRenderer(Home& home, const GraphTable& table, const ZoomWindow& zoom, TrackMap& track_map)
    : home_(home)
    , context_(home.data_context())
    , table_(table)
    , zoom_(zoom)
    , track_map_(track_map)
{
}

GraphPanel GraphRenderer::panel(int g)
{
    return {*home_.controls().graph1[g],
            g,
            table_,
            scratch_,
            context_.store,
            context_.translator,
            context_.log,
            context_.program_folder,
            home_.display_in_mph(),
            home_.font_sizes()};
}

void GraphRenderer::draw_graph_frame(int g)
{
    if (is_graph(g))
        lapscope::draw_graph_frame(*home_.controls().graph1[g], table_, g, zoom_, home_.display_in_mph());
}

bool GraphRenderer::draw_graph_background(int g)
{
    draw_graph_frame(g);
    const std::string& y_channel = table_.graph_y_channel[g];
    if (y_channel.starts_with(notes_prefix)) {
        GraphPanel notes = panel(g);
        // The file name is whatever follows the first '=', trimmed: "NOTE= laps.txt" gives
        // "laps.txt". No block is drawn over a notes panel.
        draw_notes_panel(notes, trim(y_channel.substr(y_channel.find('=') + 1)));
        return false;
    }
    // An x channel of "x" with y "z" is a track map; blocks are still drawn over it.
    if (table_.graph_x_channel[g] == "x" && y_channel == "z") {
        GraphPanel map = panel(g);
        draw_track_map(map, track_map_);
    }
    return true;
}

template <typename Draw>
void GraphRenderer::for_each_block(Draw draw)
{
    const TelemetryStore& store = context_.store;
    // A reference_lap of 0 means there is none, and the loop below then skips no block.
    if (store.reference_lap != 0)
        draw(store.reference_lap);
    for (int block = 1; block <= store.block_count; ++block)
        if (block != store.reference_lap)
            draw(block);
}

void GraphRenderer::redraw_graph(int g)
{
    if (!is_graph(g) || !draw_graph_background(g))
        return;
    // The column count starts again from zero for a single-graph redraw.
    scratch_.items_drawn = 0;
    for_each_block([&](int block) { draw_item(block, g); });
}

void GraphRenderer::redraw_graphs()
{
    std::array<bool, max_graphs> takes_items{};
    for (int g = 0; g < table_.graph_count; ++g)
        takes_items[g] = draw_graph_background(g);
    // Block by block across the graphs, so that the rows of a lap, which every graph reads,
    // are still in the cache for the next graph. Each graph keeps its own count of columns.
    std::array<int, max_graphs> items_drawn{};
    for_each_block([&](int block) {
        for (int g = 0; g < table_.graph_count; ++g) {
            if (!takes_items[g])
                continue;
            // scratch_.items_drawn is shared, so each graph's own count is put in before its
            // drawing and saved after it.
            scratch_.items_drawn = items_drawn[g];
            draw_item(block, g);
            items_drawn[g] = scratch_.items_drawn;
        }
    });
}

void GraphRenderer::draw_item(int block, int g)
{
    TelemetryStore& store = context_.store;
    if (!is_graph(g) || block < 1 || block > store.block_count)
        return;
    // Hidden blocks are left out before any colour or panel is built.
    if (!block_drawn(store, block))
        return;
    const Colour colour = trace_colour(store, block);
    GraphPanel drawing = panel(g);
    // The x channel picks the drawing: a summary or histogram panel, otherwise a trace in the
    // block's colour that also receives the zoom window.
    if (table_.graph_x_channel[g] == "SUMMARY")
        draw_summary(drawing, block);
    else if (table_.graph_x_channel[g] == "HISTOGRAM")
        draw_histogram(drawing, block);
    else
        draw_trace(drawing, zoom_, block, colour);
}

}  // namespace lapscope
