// Drawing of the timing table and the registration of its cells.

#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "lapscope/analysis/home.h"
#include "lapscope/analysis/timing_window.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/lap_time_text.h"
#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

// Table geometry in twips, before scrolling.
constexpr double title_x = 700, title_y = 100;
constexpr double heading_y = 300;
constexpr double fastest_x = 4500;
// Lap column k is centred at first_lap_x + (k - 1) * lap_column_width: column 3 is at 6000 + 1700
// = 7700 twips before scrolling.
constexpr double first_lap_x = 6000, lap_column_width = 850;
constexpr int lap_headings = 70;
constexpr double marker_x = 300, driver_x = 700;
// Row n of the table starts at 600 + (n - 1) * 300 twips before scrolling.
constexpr double first_row_y = 600, row_height = 300;
constexpr double cell_box_margin = 30;

// Cells this far outside the window are neither printed nor registered.
constexpr double leftmost_cell_x = -3000, topmost_cell_y = -200;

// One scroll step moves the table 1.5 twips.
constexpr double twips_per_scroll_step = 1.5;

// Lap times: above an hour means no time, none at all means a pit stop; a fastest lap must be
// quicker than five minutes.
constexpr double no_time_above = 3600;
// The fastest-lap cell is printed only when the quickest positive time is below 300 s.
constexpr double fastest_lap_below = 300;
// This start value lies above any accepted time, so the first positive lap time replaces it.
constexpr double no_fastest_yet = 99999;

// Fonts: below this size the small face stands in for the simulator's "Small Fonts".
constexpr double small_face_below = 8;
constexpr char small_face[] = "Liberation Sans";
constexpr char normal_face[] = "Arial";
// These two sizes are fixed rather than taken from the window's font sizes.
constexpr double outing_number_size = 10;
constexpr double fastest_lap_size = 11;

// Colours.
const Colour heading_grey = rgb(136, 136, 136);
const Colour reference_grey = rgb(155, 155, 155);
const Colour outing_number_cyan = rgb(0, 255, 255);
const Colour driver_white = rgb(255, 255, 255);
const Colour fastest_magenta = rgb(255, 0, 255);
const Colour pass_green = rgb(0, 255, 0);
const Colour failed_red = rgb(255, 0, 0);
const Colour frame_blue = rgb(0, 100, 200);

constexpr int failed_cross_width = 2;

// The outing's text shown as the driver cell's tool tip ends before its machine identifiers.
std::string driver_region_text(const std::string& outing_text)
{
    // When "NTID" is absent, find gives npos and the whole outing text is kept. The text has no
    // "lap=", so hovering it shows a tool tip, and lap_in_region_text reads lap 0 from it, so a
    // click does nothing.
    return " TOOLTIP=" + outing_text.substr(0, outing_text.find("NTID"));
}

std::string lap_region_text(int lap, const std::string& lap_text)
{
    // `lap` is the block index, not the lap number. The text "lap=12   TOOLTIP=..." is what
    // mouse_move and mouse_down read the block from.
    return "lap=" + std::to_string(lap) + "   TOOLTIP=" + lap_text;
}

std::string fastest_region_text(int lap, const std::string& last_cell_text)
{
    // This also carries "lap=", so the fastest cell opens the lap pop-up and toggles a trace just
    // as a lap cell does. The text appended is whatever the caller passes.
    return "lap=" + std::to_string(lap) + " TOOLTIP=" + last_cell_text + " (fastest lap)";
}

}  // namespace

// Each refresh clears the canvas and the region registry and then reprints every cell. The mouse
// handlers therefore always look up cells that match the current picture.
void TimingWindow::refresh_timing_window(bool recalc)
{
    // Scrolled first: a changed value redraws the table through the bar's handler, and this
    // refresh then draws on a clean window rather than over that picture.
    if (recalc)
        scroll_to_last_row();
    canvas_.clear();
    // Example: a bar value of 200 shifts the table by 300 twips.
    hoff_ = twips_per_scroll_step * lap_scroll_.value();
    voff_ = twips_per_scroll_step * outing_scroll_.value();
    regions_.clear_tooltip_regions();

    draw_title();
    draw_headings();
    double y = first_row_y - voff_;
    // The reference row is drawn only for a block index in range; when drawn, it takes the first
    // row and pushes every outing row one step down.
    if (store_.reference_lap > 0 && store_.reference_lap <= store_.block_count) {
        draw_reference_row(y);
        y += row_height;
    }
    int number = 0;
    for (int outing = 1; outing <= store_.block_count; ++outing) {
        if (store_.block_type[outing] != block_outing)
            continue;
        // Rows are numbered 1, 2, ... among outing blocks only, whatever the blocks' indices.
        draw_outing_row(outing, ++number, y);
        y += row_height;
    }
    draw_frame();
}

void TimingWindow::scroll_to_last_row()
{
    // block_type is indexed from 1, hence the range from begin() + 1 to begin() + block_count + 1.
    const int outings = static_cast<int>(std::count(store_.block_type.begin() + 1,
                                                    store_.block_type.begin() + store_.block_count + 1, block_outing));
    const int rows = outings + (store_.reference_lap != 0 ? 1 : 0);
    // Example: 10 outings plus a reference lap give 11 rows; with a height of 3000, (11.6 * 300) +
    // 600 - 3000 = 1080 twips, which is 720 scroll steps.
    const double needed = std::max(0.0, (rows + 0.6) * row_height + first_row_y - canvas_.scale_height());
    // The bar stops at its maximum; rows beyond it stay out of reach.
    outing_scroll_.setValue(static_cast<int>(std::min(needed / twips_per_scroll_step,
                                                      double(outing_scroll_.maximum()))));
}

void TimingWindow::print_timing_cell(const std::string& text, double x, double y, int align,
                                     const std::string& region_text)
{
    // Cells beyond these bounds are skipped, so cells outside the window cannot be hovered and use
    // none of the registry's capacity.
    if (x < leftmost_cell_x || x > canvas_.scale_width() || y < topmost_cell_y || y > canvas_.scale_height())
        return;
    const double width = canvas_.text_width(text);
    // Example: a centred text 600 twips wide at x 7700 starts at 7400.
    const double offset = align == align_centre ? -width / 2 : align == align_right ? -width : 0;
    const double left = x + offset;
    const double top = y;
    canvas_.set_current_position(left, top);
    canvas_.print(text);
    // The region is measured in the font current at this point, so set_timing_font has to come
    // before each print. The result of the add is not checked.
    regions_.add_tooltip_region(left, top, left + width, top + canvas_.text_height(text), region_text);
}

void TimingWindow::set_timing_font(Colour colour, double size, bool bold)
{
    canvas_.set_fore_colour(colour);
    canvas_.set_font_size(size);
    canvas_.set_font_bold(bold);
    // Sizes below 8 switch to the small face; sizes of 8 and above use the normal face.
    canvas_.set_font_name(size < small_face_below ? small_face : normal_face);
}

void TimingWindow::draw_title()
{
    set_timing_font(heading_grey, home_.font_sizes().large, true);
    const std::string title = translator_.translate(title_case(track_display_name(store_.current_track)));
    print_timing_cell(title, title_x - hoff_, title_y - voff_, align_left, "");
}

void TimingWindow::draw_headings()
{
    set_timing_font(heading_grey, home_.font_sizes().small, false);
    const double y = heading_y - voff_;
    // The heading rule lies one text line below the headings' top and spans the whole window
    // width.
    const double rule_y = y + canvas_.text_height("X");
    canvas_.line(0, rule_y, canvas_.scale_width(), rule_y, canvas_.fore_colour());
    print_timing_cell(translator_.translate("Fastest Lap"), fastest_x - hoff_, y, align_centre, "");
    const std::string lap = translator_.translate("Lap");
    // All 70 lap headings are printed whatever the number of laps; print_timing_cell drops the
    // ones outside the window.
    for (int k = 1; k <= lap_headings; ++k)
        print_timing_cell(lap + " " + std::to_string(k), first_lap_x + lap_column_width * (k - 1) - hoff_, y,
                          align_centre, "");
}

// The lap time comes from the reference lap's own description and the driver from its parent
// outing's description. The time cell's region text is matched exactly by mouse_down.
void TimingWindow::draw_reference_row(double y)
{
    const int lap = store_.reference_lap;
    const std::string time = get_field_value(store_.block_desc[lap], "LAPTIME");
    const int outing = store_.block_parent[lap];
    set_timing_font(reference_grey, home_.font_sizes().large, true);
    print_timing_cell("*", marker_x - hoff_, y, align_left, "");
    set_timing_font(reference_grey, home_.font_sizes().small, true);
    print_timing_cell(get_field_value(store_.block_desc[outing], "DRIVER"), driver_x - hoff_, y, align_left, "");
    // This region text holds neither "TOOLTIP=" nor "lap=", so hovering it only outlines the cell.
    print_timing_cell(time, fastest_x - hoff_, y, align_centre, "REFERENCE LAP");
}

// The row marker uses a fixed cyan size-10 font; the driver cell carries the outing's text as its
// tool tip.
void TimingWindow::draw_outing_row(int outing, int number, double y)
{
    const std::string& outing_text = store_.block_desc[outing];
    set_timing_font(outing_number_cyan, outing_number_size, true);
    print_timing_cell(std::to_string(number), marker_x - hoff_, y, align_left, "");
    set_timing_font(driver_white, home_.font_sizes().large, true);
    print_timing_cell(get_field_value(outing_text, "DRIVER"), driver_x - hoff_, y, align_left,
                      driver_region_text(outing_text));
    draw_lap_cells(outing, y);
}

void TimingWindow::draw_lap_cells(int outing, double y)
{
    double fastest_time = no_fastest_yet;
    int fastest_lap = 0;
    int column = 0;
    int lap_number = 0;
    std::string cell_text;
    for (int lap = 1; lap <= store_.block_count; ++lap) {
        // Every block is scanned; each lap whose parent is this outing takes the next column, in
        // block order.
        if (store_.block_parent[lap] != outing || store_.block_type[lap] != block_lap)
            continue;
        // Laps are numbered upwards in block order; the time is that of the outing's lap with the
        // highest number so far.
        const double number = store_.at(lap, 0);
        if (number > lap_number && number < std::numeric_limits<int>::max())
            lap_number = static_cast<int>(number);
        const double time = store_.get_lap_time(outing, lap_number);
        cell_text = format_lap_time(time);
        ++column;
        const double x = first_lap_x + lap_column_width * (column - 1) - hoff_;
        std::string region_text = lap_region_text(lap, store_.block_desc[lap]);
        double& shown = store_.block_extra[lap][0];
        // A time over an hour prints "-", gets no region, so the cell cannot be hovered or
        // clicked, and clears the shown flag, which hides the trace and its box.
        if (time > no_time_above) {
            cell_text = "-";
            region_text.clear();
            shown = 0;
        }
        // A time of zero or less cannot also be over an hour, so at most one of these two cases
        // applies to a lap.
        if (time <= 0) {
            cell_text = "-PIT-";
            region_text.clear();
        }

        // The reference lap keeps its lap region; only its font and its "* " prefix differ.
        if (lap == store_.reference_lap) {
            set_timing_font(reference_grey, home_.font_sizes().small, true);
            cell_text = "* " + cell_text;
        } else {
            set_timing_font(lap_colour(lap), home_.font_sizes().small, false);
        }
        print_timing_cell(cell_text, x, y, align_centre, region_text);

        // Strictly quicker: of equal times the earlier lap keeps the place.
        if (time > 0 && time < fastest_time) {
            fastest_time = time;
            fastest_lap = lap;
        }
        // The marks use the cell's final text, including any "* " prefix, and the fore colour set
        // above, so the box fits the printed text in the lap's colour.
        draw_cell_marks(x, y, cell_text, lap);
    }
    // When no lap has a positive time under 300 s, the fastest column stays empty for this outing.
    if (fastest_time < fastest_lap_below) {
        set_timing_font(fastest_magenta, fastest_lap_size, true);
        // At this point cell_text holds the text of the outing's last lap cell.
        print_timing_cell(format_lap_time(fastest_time), fastest_x - hoff_, y, align_centre,
                          fastest_region_text(fastest_lap, cell_text));
    }
}

void TimingWindow::draw_cell_marks(double x, double y, const std::string& text, int lap)
{
    // The box is the text's extent widened by 30 twips on every side, centred on x as the cell was
    // printed.
    const double half_width = canvas_.text_width(text) / 2;
    const double left = x - half_width - cell_box_margin;
    const double right = x + half_width + cell_box_margin;
    const double top = y - cell_box_margin;
    const double bottom = y + canvas_.text_height("X") + cell_box_margin;
    // The box marks a lap whose trace is shown.
    if (store_.block_extra[lap][0] != 0)
        canvas_.box(left, top, right, bottom, canvas_.fore_colour());

    // The verdict of the off-track check, whatever the box and the cell's text.
    const std::string verdict = get_field_value(store_.block_desc[lap], "OFFTRACK");
    // Any verdict other than these two draws nothing.
    if (verdict == "PASS") {
        // The tick sits left of the box: a short stroke down from (left - 80, bottom - 50) to
        // (left - 50, bottom), then a long one up to (left, bottom - 100).
        canvas_.line(left - 80, bottom - 50, left - 50, bottom, pass_green);
        canvas_.line(left - 50, bottom, left, bottom - 100, pass_green);
    } else if (verdict == "FAILED") {
        canvas_.set_draw_width(failed_cross_width);
        canvas_.line(left, top, right, bottom, failed_red);
        canvas_.line(left, bottom, right, top, failed_red);
        // The width goes back to 1 so the lines drawn afterwards stay thin.
        canvas_.set_draw_width(1);
    }
}

void TimingWindow::draw_frame()
{
    // The frame is drawn in pixels so that it lies exactly on the canvas edge one pixel wide; the
    // scale then returns to twips, which all other drawing here uses.
    canvas_.set_scale_mode(ScaleMode::pixels);
    canvas_.box(0, 0, canvas_.scale_width() - 1, canvas_.scale_height() - 1, frame_blue);
    canvas_.set_scale_mode(ScaleMode::twips);
}

}  // namespace lapscope
