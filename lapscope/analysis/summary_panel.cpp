/*
 * Draws a "SUMMARY" graph's table: row labels down the left and one value column per block, each
 * headed by the block's outing and position. draw_summary is called once per block of a drawing
 * pass. The first call, with the panel's items_drawn still 0, draws the labels and fixes the
 * column layout in panel.scratch.summary_columns[g]. Later calls reuse that layout. Each call that
 * finds a value for some row takes the next column and raises items_drawn, until the fitted count
 * of columns is drawn. summary_place gives the labels and the values the same rows, so each value
 * lines up with its label.
 */
#include "lapscope/analysis/summary_panel.h"

#include <algorithm>
#include <cmath>

#include "lapscope/analysis/fixed_point_text.h"
#include "lapscope/analysis/graph_frame.h"
#include "lapscope/analysis/graph_panel.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/panel_state.h"
#include "lapscope/analysis/trace_colour.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

constexpr Colour label_colour = rgb(100, 100, 200);
constexpr Colour rule_colour = rgb(100, 100, 100);
// The rules under each label run this far right, in twips: across any panel.
constexpr double rule_end_twips = 30000;
// Positions in multiples of the width of "00000" (W5) and the height of a text line (H).
constexpr double label_indent_w5 = 0.3;
constexpr double label_gap_w5 = 0.3;  // at least, between the widest label and the first column
constexpr double first_column_w5 = 3;
constexpr double column_spacing_w5 = 1.2;
constexpr double row_spacing_h = 2;
constexpr double heading_top_steps = 0.25;  // the headings' top, in row steps below the titles
constexpr double rule_above_steps = 0.3;    // the row's rules lie this far above its top, and a step lower

// Where the table goes: below the titles, its rows a row step apart, two text lines or less,
// so that the last row's text ends inside the panel.
struct SummaryPlace {
    // In twips: the bottom of the panel's titles; row i's text starts at top + i * row_step.
    double top;
    double row_step;
};

// The last row's text ends at top + rows * row_step + h, so the step is the room left over shared
// by the rows and kept between h and 2h. Example: height 3000, top 500, h 200, 10 rows gives (3000
// - 500 - 200) / 10 = 230. With no rows the step stays 2h, and with too many rows it stops at h
// and the rows run past the panel.
SummaryPlace summary_place(GraphPanel& panel, std::size_t rows, double h)
{
    const double top = titles_bottom(panel.canvas, panel.table, panel.g);
    double row_step = row_spacing_h * h;
    if (rows > 0)
        row_step = std::clamp((panel.canvas.scale_height() - top - h) / double(rows), h, row_step);
    return {top, row_step};
}

// The channel an expression reads: the name inside its brackets, or the whole of it.
std::string_view channel_of(std::string_view expression)
{
    // Only the first '[' and the first ']' count: "avg[velocity]" gives "velocity", "velocity" is
    // returned whole, and "a]b[" is returned whole because the ']' comes first.
    const std::size_t open = expression.find('[');
    const std::size_t close = expression.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return expression;
    return expression.substr(open + 1, close - open - 1);
}

// Rows count from 1, so row 1 sits one step below the titles, where draw_summary prints the column
// headings. Each row gets a rule 0.3 step above its top and one 0.7 step below it; that lower rule
// lies where the next row's upper rule goes, so neighbouring rows share a line.
void draw_row_labels(Canvas& canvas, const std::vector<SummaryRow>& rows, const SummaryPlace& place, double w5,
                     double font_size)
{
    canvas.set_font_size(font_size);
    canvas.set_font_bold(true);
    canvas.set_fore_colour(label_colour);
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        const double top = place.top + place.row_step * double(i);
        canvas.set_current_position(label_indent_w5 * w5, top);
        canvas.print(rows[i - 1].label);
        for (double rule : {top - place.row_step * rule_above_steps, top + place.row_step * (1 - rule_above_steps)})
            canvas.line(0, rule, rule_end_twips, rule, rule_colour);
    }
}

void print_at(Canvas& canvas, double x, double y, const std::string& text, double font_size)
{
    canvas.set_font_size(font_size);
    canvas.set_current_position(x, y);
    canvas.print(text);
}

// True when at least one row's expression reads one sample or more for the block. It overwrites
// panel.scratch.series_y.
bool has_value(GraphPanel& panel, int block, const std::vector<SummaryRow>& rows)
{
    return std::ranges::any_of(rows, [&](const SummaryRow& row) {
        return read_series(panel.store, block, row.expression, panel.scratch.series_y) > 0;
    });
}

// The blocks the renderer hands over that will print a column.
int column_count(GraphPanel& panel, const std::vector<SummaryRow>& rows)
{
    // This uses the same test as the one that makes draw_summary open a column, so the layout is
    // fitted for exactly the columns that will be drawn.
    int count = 0;
    for (int block = 1; block <= panel.store.block_count; ++block)
        count += block_drawn(panel.store, block) && has_value(panel, block, rows);
    return count;
}

// label_w5 is the large-font W5 from draw_summary, so the labels' end matches the indent that
// draw_row_labels used. The value font then shrinks one point at a time from large until `wanted`
// columns fit or the small size is reached. Example: width 20000, W5 1000, labels ending at 2500
// gives first_x max(3000, 2800) = 3000 and spacing 1200, so floor(17000 / 1200) = 14 columns fit.
SummaryColumns fit_columns(GraphPanel& panel, const std::vector<SummaryRow>& rows, double label_w5, int wanted)
{
    Canvas& canvas = panel.canvas;
    canvas.set_font_size(panel.font_sizes.small);
    canvas.set_font_bold(true);
    double widest_label = 0;
    for (const SummaryRow& row : rows)
        widest_label = std::max(widest_label, canvas.text_width(row.label));
    canvas.set_font_bold(false);
    // The labels keep their own font and place.
    const double labels_end = label_indent_w5 * label_w5 + widest_label;

    for (double size = panel.font_sizes.large;; size = std::max(size - 1, double(panel.font_sizes.small))) {
        canvas.set_font_size(size);
        const double w5 = canvas.text_width("00000");
        const double first_x = std::max(first_column_w5 * w5, labels_end + label_gap_w5 * w5);
        const double spacing = column_spacing_w5 * w5;
        // When the first column would already start past the panel's width, the quotient is
        // negative and no column fits.
        const int fitting = static_cast<int>(std::max(0.0, std::floor((canvas.scale_width() - first_x) / spacing)));
        if (fitting >= wanted || size <= panel.font_sizes.small)
            return {size, first_x, spacing, std::min(fitting, wanted)};
    }
}

}  // namespace

// The loop runs while start <= size, so a trailing comma adds one empty row and an empty y channel
// gives a single empty row. Only the first '=' splits an item. Example: "avg[velocity]=Avg
// speed,rpm" gives {avg[velocity], Avg speed} and {rpm, rpm}.
std::vector<SummaryRow> summary_rows(std::string_view y_channel)
{
    std::vector<SummaryRow> rows;
    std::size_t start = 0;
    while (start <= y_channel.size() && rows.size() < max_summary_rows) {
        std::size_t end = y_channel.find(',', start);
        if (end == std::string_view::npos)
            end = y_channel.size();
        const std::string_view item = y_channel.substr(start, end - start);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            rows.push_back({trim(item), trim(item)});
        else
            rows.push_back({trim(item.substr(0, equals)), trim(item.substr(equals + 1))});
        start = end + 1;
    }
    return rows;
}

// The outing number counts outing blocks from 1 up to the parent's index, so it includes the
// parent itself. The position counts every block up to this one that has the same parent. Example:
// blocks 1 outing, 2 lap, 3 lap, 4 outing, 5 lap; block 5 has parent 4 and gets "o2/L1".
std::string summary_heading(const TelemetryStore& store, int block)
{
    if (block == store.reference_lap)
        return "Ref";
    const int parent = store.block_parent[block];
    int outing_number = 0;
    for (int n = 1; n <= std::min(parent, store.block_count); ++n)
        outing_number += store.block_type[n] == block_outing;
    int position = 0;
    for (int n = 1; n <= block; ++n)
        position += store.block_parent[n] == parent;
    return "o" + std::to_string(outing_number) + "/L" + std::to_string(position);
}

std::string summary_value_text(std::string_view expression, double value, double display_in_mph)
{
    if (shows_speed_in_kmh(channel_of(expression), display_in_mph))
        value *= stored_speed_to_kmh;
    // The number of decimals is chosen from the value after the km/h conversion.
    return fixed_point_text(value, column_decimals(value));
}

void draw_summary(GraphPanel& panel, int block)
{
    const std::vector<SummaryRow> rows = summary_rows(panel.table.graph_y_channel[panel.g]);
    Canvas& canvas = panel.canvas;
    const KeptPanelState kept(canvas);
    canvas.set_scale_mode(ScaleMode::twips);
    canvas.set_font_size(panel.font_sizes.large);
    canvas.set_font_bold(false);
    // W5 and h are measured in the large font before fit_columns changes the font, and both
    // placing and fitting use them.
    const double w5 = canvas.text_width("00000");
    const double h = canvas.text_height("0");

    const SummaryPlace place = summary_place(panel, rows.size(), h);
    SummaryColumns& columns = panel.scratch.summary_columns[panel.g];
    // The layout is a reference into the panel's scratch for graph g, so the first block's call
    // sets it for every later call of the same pass.
    if (panel.scratch.items_drawn == 0) {
        draw_row_labels(canvas, rows, place, w5, panel.font_sizes.small);
        columns = fit_columns(panel, rows, w5, column_count(panel, rows));
    }
    // Blocks beyond the fitted count return here without raising items_drawn, so the columns are
    // cut from the last ones.
    if (panel.scratch.items_drawn >= columns.shown)
        return;

    canvas.set_font_bold(true);
    canvas.set_fore_colour(drawn_colour(panel.store, block));
    std::vector<float>& values = panel.scratch.series_y;
    // The column is taken on the first row that has a value, so a block with no values gets no
    // heading and no column, just as column_count assumed.
    double column_x = -1;  // none drawn yet by this block
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        const SummaryRow& row = rows[i - 1];
        if (read_series(panel.store, block, row.expression, values) < 1)
            continue;
        if (column_x < 0) {
            // Example: first_x 3000, spacing 1200 and two columns already drawn place this one at
            // 5400.
            column_x = columns.first_x + panel.scratch.items_drawn * columns.spacing;
            ++panel.scratch.items_drawn;
            print_at(canvas, column_x, place.top + heading_top_steps * place.row_step,
                     summary_heading(panel.store, block), panel.font_sizes.small);
        }
        // Prints element 1 of the series read into scratch, at the same height as the row's label.
        print_at(canvas, column_x, place.top + place.row_step * double(i),
                 summary_value_text(row.expression, values[1], panel.display_in_mph), columns.font_size);
    }
}

}  // namespace lapscope
