#pragma once

#include "lapscope/analysis/graph_panel.h"
#include "lapscope/data/host/data_context.h"

namespace lapscope {

class Home;
class TrackMap;
struct GraphTable;
struct ZoomWindow;

// Draws the main window's graph panels from the graph table: frame, special panels, track map
// and the trace of every block. Owns the series buffers the drawings share.
class GraphRenderer {
public:
    GraphRenderer(Home& home, const GraphTable& table, const ZoomWindow& zoom, TrackMap& track_map);

    // The empty frame of graph g (also the first step of redraw_graph).
    void draw_graph_frame(int g);
    // Redraws graph panel g completely: frame, notes or track map, then the reference lap
    // first and every other block in block order over it.
    void redraw_graph(int g);
    // Every graph of the layout, 0 .. graph_count - 1.
    void redraw_graphs();
    // Draws one block into graph panel g: nothing for an outing or a block that is not shown.
    void draw_item(int block, int g);

    GraphScratch& scratch() { return scratch_; }

private:
    GraphPanel panel(int g);
    // Frame and notes or track map of graph g; whether blocks are drawn over them.
    bool draw_graph_background(int g);
    // The reference lap first, then every other block in block order.
    template <typename Draw>
    void for_each_block(Draw draw);

    Home& home_;
    DataContext context_;
    const GraphTable& table_;
    const ZoomWindow& zoom_;
    TrackMap& track_map_;
    GraphScratch scratch_;
};

}  // namespace lapscope
