#pragma once

#include <QObject>
#include <string>

#include "lapscope/analysis/timing_regions.h"
#include "lapscope/data/host/draw_surface.h"

class QScrollBar;

namespace lapscope {

class Canvas;
class Home;
class LapOptions;
class TelemetryStore;
class Translator;

// The timing table on the main window's `TimingWindow`: one row per outing, one column per lap,
// the fastest lap of each row and the reference lap. Every printed cell registers its rectangle
// and region text, which the mouse handlers look up to highlight cells, place the lap pop-up,
// switch laps on and off and open the reference lap's information.
class TimingWindow : public QObject {
    Q_OBJECT
public:
    // Alignment of print_timing_cell.
    enum Align { align_left = 0, align_centre = 1, align_right = 2 };

    // Draws on `home`'s TimingWindow and handles its mouse and the two scroll bars;
    // `lap_options` is the pop-up placed beside the lap cell under the pointer.
    TimingWindow(Home& home, LapOptions& lap_options);

    // Redraws the table and rebuilds the registry; `recalc` first scrolls to the last row.
    void refresh_timing_window(bool recalc);

    // Prints `text` with its left edge, centre or right edge at x (align 0, 1, 2; anything else
    // prints as left) and registers its rectangle, unless the cell lies outside the window.
    void print_timing_cell(const std::string& text, double x, double y, int align, const std::string& region_text);
    // Fore colour, size in points and boldness; the face follows from the size.
    void set_timing_font(Colour colour, double size, bool bold);

    // Mouse handlers of TimingWindow; positions in twips, buttons as MouseButton values.
    void mouse_move(int buttons, double x, double y);
    void mouse_down(int button, double x, double y);

    const TooltipRegions& regions() const { return regions_; }
    const std::string& hover_region_text() const { return hover_region_text_; }

signals:
    void redraw_graphs_requested();  // a lap was switched on or off
    void show_lap_info_requested();  // the lap information window, modal, for current_lap

private:
    // Drawing of the table (timing_table_drawing.cpp).
    void scroll_to_last_row();
    void draw_title();
    void draw_headings();
    void draw_reference_row(double y);
    void draw_outing_row(int outing, int number, double y);
    // Draws the cells of the outing's laps; the fastest lap below 300 s goes in its own column.
    void draw_lap_cells(int outing, double y);
    // The box of a shown lap and the verdict of the off-track check round the cell at (x, y).
    void draw_cell_marks(double x, double y, const std::string& text, int lap);
    void draw_frame();

    // The lap's trace colour; black for a block outside the store.
    Colour lap_colour(int lap) const;
    // The block number in a region text's "lap=" item; 0 when it carries none.
    int lap_in_region_text(const std::string& text) const;
    void place_lap_options(int lap);
    void outline_region(const std::string& text, Colour colour);
    void scroll_bar_moved();

    Home& home_;
    Canvas& canvas_;
    QScrollBar& lap_scroll_;
    QScrollBar& outing_scroll_;
    TelemetryStore& store_;
    Translator& translator_;
    LapOptions& lap_options_;
    TooltipRegions regions_;
    std::string hover_region_text_;
    // Scroll offsets of the table being drawn, in twips.
    double hoff_ = 0;
    double voff_ = 0;
};

}  // namespace lapscope
