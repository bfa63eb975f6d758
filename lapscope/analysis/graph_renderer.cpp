#include "lapscope/analysis/graph_renderer.h"

#include "lapscope/analysis/graph_frame.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/histogram_panel.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/notes_panel.h"
#include "lapscope/analysis/summary_panel.h"
#include "lapscope/analysis/trace_colour.h"
#include "lapscope/analysis/trace_drawing.h"
#include "lapscope/analysis/track_map_drawing.h"
#include "lapscope/data/telemetry_store.h"
#include "lapscope/data/text_basics.h"

namespace lapscope {

namespace {

constexpr char notes_prefix[] = "NOTE=";

bool is_graph(int g)
{
    return g >= 0 && g < max_graphs;
}

} // namespace

GraphRenderer::GraphRenderer(Home& home, const GraphTable& table, const ZoomWindow& zoom, TrackMap& track_map)
    : home_(home), context_(home.data_context()), table_(table), zoom_(zoom), track_map_(track_map)
{
}

GraphPanel GraphRenderer::panel(int g)
{
    return {*home_.controls().graph1[g], g, table_, scratch_, context_.store, context_.translator, context_.log,
            context_.program_folder, home_.display_in_mph(), home_.font_sizes()};
}

void GraphRenderer::draw_graph_frame(int g)
{
    if (is_graph(g))
        lapscope::draw_graph_frame(*home_.controls().graph1[g], table_, g, zoom_, home_.display_in_mph());
}

void GraphRenderer::redraw_graph(int g)
{
    if (!is_graph(g))
        return;
    draw_graph_frame(g);
    const std::string& y_channel = table_.graph_y_channel[g];
    if (y_channel.starts_with(notes_prefix)) {
        GraphPanel notes = panel(g);
        draw_notes_panel(notes, trim(y_channel.substr(y_channel.find('=') + 1)));
        return;
    }
    if (table_.graph_x_channel[g] == "x" && y_channel == "z") {
        GraphPanel map = panel(g);
        draw_track_map(map, track_map_);
    }
    scratch_.items_drawn = 0;
    const TelemetryStore& store = context_.store;
    if (store.reference_lap != 0)
        draw_item(store.reference_lap, g);
    for (int block = 1; block <= store.block_count; ++block)
        if (block != store.reference_lap)
            draw_item(block, g);
}

void GraphRenderer::redraw_graphs()
{
    for (int g = 0; g < table_.graph_count; ++g)
        redraw_graph(g);
}

void GraphRenderer::draw_item(int block, int g)
{
    TelemetryStore& store = context_.store;
    if (!is_graph(g) || block < 1 || block > store.block_count)
        return;
    if (!block_shown(store, block) || store.block_type[block] == block_outing)
        return;
    const Colour colour = trace_colour(store, block);
    GraphPanel drawing = panel(g);
    if (table_.graph_x_channel[g] == "SUMMARY")
        draw_summary(drawing, block);
    else if (table_.graph_x_channel[g] == "HISTOGRAM")
        draw_histogram(drawing, block);
    else
        draw_trace(drawing, zoom_, block, colour);
}

} // namespace lapscope
