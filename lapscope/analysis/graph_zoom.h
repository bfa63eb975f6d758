#pragma once

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

class Canvas;
class GraphRenderer;
class Home;
class LayoutLoader;
struct GraphTable;
struct HomeControls;
struct ZoomWindow;

// What the graph panels do with the mouse and keys: a left drag selects a stretch of a
// distance graph as the zoom window (applied with Enter) or zooms a track map and offers the
// lap distance its box covers; a click re-centres a graph, the right button widens it, the
// middle button switches the single-graph view. Handlers never pump messages, so one runs to
// its end before the next.
class GraphZoom {
public:
    GraphZoom(Home& home, GraphTable& table, ZoomWindow& zoom, LayoutLoader& layouts, GraphRenderer& renderer);

    // Handlers of graph panel g. Positions are in the panel's value coordinates, buttons are
    // MouseButton values (on a move, the buttons held), keys are KeyCode values.
    void mouse_down(int g, int button, double x, double y);
    void mouse_move(int g, int buttons, double x, double y);
    void mouse_up(int g, int button, double x, double y);
    void key_up(int g, int key_code);

    bool single_view() const { return single_view_; }

private:
    enum class Drag {
        none,        // no selection
        pressed,     // the left button went down on a panel
        band_drawn,  // the selection band shows on the panel
    };

    // A stretch of a graph: x from .. to, y bottom .. top.
    struct Box {
        double from = 0;
        double to = 0;
        double bottom = 0;
        double top = 0;
    };

    // What a release asks for: `box`, and whether it came from a left-button selection and
    // whether it sets the graph's ranges (a right release, or a click that re-centres).
    struct Release {
        Box box;
        bool selected = false;
        bool set_ranges = false;
    };

    Canvas& panel(int g);
    // The band over the drag rectangle in inverting mode: drawn twice, it is gone.
    void draw_band(Canvas& panel, Colour colour, int width);
    Release selection(int g);
    Release widened(int g) const;

    void release_on_time_or_distance_graph(int g, Release release);
    void release_on_xy_graph(int g, Release release);
    void offer_distance_window_of(int g, const Box& box);

    void apply_zoom_window(int g);
    void move_zoom_window(int g, double quarters);

    Box ranges(int g) const;
    void set_ranges(int g, const Box& box);
    void set_x_range(int g, double from, double to);
    // Graph g first, then every other graph of the layout.
    void redraw_all_from(int g);
    bool is_graph(int g) const;

    Home& home_;
    GraphTable& table_;
    ZoomWindow& zoom_;
    LayoutLoader& layouts_;
    GraphRenderer& renderer_;

    Drag dragging_ = Drag::none;
    bool drawing_band_ = false;
    double drag_x0_ = 0;
    double drag_y0_ = 0;
    double drag_x1_ = 0;
    double drag_y1_ = 0;
    bool single_view_ = false;
};

// Connects every graph panel's mouse and key signals to `zoom`'s handlers.
void connect_graph_panels(HomeControls& controls, GraphZoom& zoom);

}  // namespace lapscope
