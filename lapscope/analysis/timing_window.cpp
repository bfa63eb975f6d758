/*
 * Handles the timing window's input and redraws. The constructor wires the canvas's mouse events
 * and both scroll bars to this object. Scrolling redraws the table; mouse moves look up the cell
 * under the pointer in the registry built by the last refresh, move the outline from the old cell
 * to the new one, and show either a tool tip or the lap pop-up. Clicks toggle a lap's shown flag
 * or ask for the reference lap's info. The markers "lap=" and "TOOLTIP=" in region texts decide
 * what each cell does.
 */
#include "lapscope/analysis/timing_window.h"

#include <QScrollBar>
#include <string_view>

#include "lapscope/analysis/home.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/laps/lap_options.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

// The pointer over a cell that reacts to the mouse.
constexpr Qt::CursorShape pointer_over_region = Qt::PointingHandCursor;

const Colour highlight_grey = rgb(150, 150, 150);
const Colour erase_black = rgb(0, 0, 0);

constexpr std::string_view tooltip_marker = "TOOLTIP=";
constexpr std::string_view lap_marker = "lap=";

// The pop-up stands over the right fifth of the cell, its top a little above the cell's middle.
constexpr double lap_options_cell_fraction = 0.8;
constexpr double lap_options_rise = 90;

}  // namespace

TimingWindow::TimingWindow(Home& home, LapOptions& lap_options)
    : home_(home)
    , canvas_(*home.controls().timing_window)
    , lap_scroll_(*home.controls().lap_scroll)
    , outing_scroll_(*home.controls().outing_scroll)
    , store_(home.data_context().store)
    , translator_(home.data_context().translator)
    , lap_options_(lap_options)
{
    connect(&canvas_, &Canvas::mouse_moved, this, &TimingWindow::mouse_move);
    connect(&canvas_, &Canvas::mouse_pressed, this, &TimingWindow::mouse_down);
    // valueChanged covers both a finished change and the thumb being dragged.
    for (QScrollBar* bar : {&lap_scroll_, &outing_scroll_})
        connect(bar, &QScrollBar::valueChanged, this, &TimingWindow::scroll_bar_moved);
}

void TimingWindow::scroll_bar_moved()
{
    // No recalculation here: with recalc set, the refresh would move the vertical bar back to the
    // last row.
    refresh_timing_window(false);
    home_.pump_messages();
}

void TimingWindow::mouse_move(int, double x, double y)
{
    // The previous text is kept so that its outline can be erased.
    const std::string old = hover_region_text_;
    hover_region_text_ = regions_.tooltip_region_at(x, y);
    if (hover_region_text_.empty())
        canvas_.unsetCursor();
    else
        canvas_.setCursor(pointer_over_region);

    // Nothing more is done while the pointer stays on the same cell or on empty space.
    if (hover_region_text_ != old) {
        // The old outline is painted over in black; a text that is no longer in the table draws
        // nothing.
        outline_region(old, erase_black);
        const std::size_t marker = hover_region_text_.find(tooltip_marker);
        // Headings, the title and the reference time carry no "TOOLTIP=", so they clear the tool
        // tip and hide the pop-up.
        if (marker == std::string::npos) {
            canvas_.setToolTip({});
            lap_options_.hide();
        } else {
            canvas_.setToolTip(to_qstring(hover_region_text_.substr(marker + tooltip_marker.size())));
            // A lap cell shows the lap pop-up instead of a tool tip; a driver cell leaves it as it is.
            if (hover_region_text_.find(lap_marker) != std::string::npos) {
                // The current lap is set to the block read from the text before the pop-up is
                // placed and coloured.
                store_.current_lap = lap_in_region_text(hover_region_text_);
                place_lap_options(store_.current_lap);
                canvas_.setToolTip({});
                lap_options_.show();
            }
        }
        outline_region(hover_region_text_, highlight_grey);
    }
    home_.pump_messages();
}

void TimingWindow::mouse_down(int button, double x, double y)
{
    home_.set_high_priority();
    // A click looks up the cell at its own point rather than trusting the last hover.
    hover_region_text_ = regions_.tooltip_region_at(x, y);
    if (hover_region_text_.empty())
        return;
    const int lap = lap_in_region_text(hover_region_text_);
    // A left click on a lap or fastest cell flips the flag between 0 and 1 and redraws, so the
    // cell's box follows the flag before the graphs are asked to redraw.
    if (button == mouse_left && lap > 0 && lap <= store_.block_count) {
        double& shown = store_.block_extra[lap][0];
        shown = 1 - shown;
        refresh_timing_window(false);
        home_.pump_messages();
        emit redraw_graphs_requested();
    }
    // Only the reference row's time cell carries exactly this text.
    if (hover_region_text_ == "REFERENCE LAP") {
        store_.current_lap = store_.reference_lap;
        emit show_lap_info_requested();
    }
}

Colour TimingWindow::lap_colour(int lap) const
{
    // An index out of range or a stored value outside 0 to white gives colour 0.
    if (lap < 1 || lap > store_.block_count)
        return 0;
    const double colour = store_.block_extra[lap][1];
    return colour >= 0 && colour <= rgb(255, 255, 255) ? static_cast<Colour>(colour) : 0;
}

int TimingWindow::lap_in_region_text(const std::string& text) const
{
    if (text.find(lap_marker) == std::string::npos)
        return 0;
    const double lap = number_at_start(get_field_value(trim(text), "lap"));
    // Values outside 0 to max_blocks give 0, which mouse_down treats as no lap.
    return lap >= 0 && lap <= TelemetryStore::max_blocks ? static_cast<int>(lap) : 0;
}

void TimingWindow::place_lap_options(int lap)
{
    // The rectangle is that of the last cell carrying the hovered text; a lap cell and the fastest
    // cell differ in their spacing, so each finds its own.
    const RegionRect cell = regions_.get_tooltip_region(hover_region_text_);
    // Example: a cell from 7400 to 8000 across and 600 to 800 down places the corner at (7880,
    // 610) twips, which is then turned into screen pixels.
    const QPointF corner = canvas_.to_pixels(cell.left + lap_options_cell_fraction * (cell.right - cell.left),
                                             (cell.top + cell.bottom) / 2 - lap_options_rise);
    lap_options_.move(canvas_.mapToGlobal(corner).toPoint());
    lap_options_.set_background_colour(lap_colour(lap));
}

void TimingWindow::outline_region(const std::string& text, Colour colour)
{
    // A text that is not in the table (empty, or gone since the last refresh) has no cell.
    const RegionRect cell = regions_.get_tooltip_region(text);
    // get_tooltip_region returns an all-zero rectangle when no cell carries the text, so nothing
    // is drawn.
    if (cell == RegionRect{})
        return;
    canvas_.box(cell.left, cell.top, cell.right, cell.bottom, colour);
}

}  // namespace lapscope
