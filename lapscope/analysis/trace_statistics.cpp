/*
 * Collects the y values that a trace draws inside the zoom window and prints them as one column of
 * a small table at the panel's top left. add keeps running extremes, sum, count and the first and
 * last values. statistics_column turns these into texts. print_statistics uses
 * panel.scratch.items_drawn, the number of columns already printed, to decide both whether the row
 * labels still need printing and where the next column goes.
 */
#include "lapscope/analysis/trace_statistics.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lapscope/analysis/fixed_point_text.h"
#include "lapscope/analysis/graph_panel.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

constexpr double table_font_points = 8;
constexpr Colour row_label_colour = rgb(200, 200, 200);
constexpr int first_row = 2;  // text lines below the panel's top edge
// Texts whose widths set the table's columns.
constexpr char column_sample[] = "-1234.00";
constexpr char column_offset_sample[] = "1234";
constexpr char label_indent_sample[] = "-       ";  // a minus and seven blanks

}  // namespace

void TraceStatistics::add(double y)
{
    // first is set only by the earliest call, so it holds the y of the first sample counted.
    // mean() divides by count, so callers print only when count > 0, as draw_trace checks.
    if (count == 0)
        first = y;
    last = y;
    // largest starts at -infinity and smallest at +infinity, so the first value replaces both.
    largest = std::max(largest, y);
    smallest = std::min(smallest, y);
    sum += y;
    ++count;
}

std::vector<std::string> statistics_column(const TraceStatistics& statistics, bool delta_time)
{
    // One decimal count, taken from the maximum, serves all three rows so they line up. The delta
    // row always uses 2.
    const int decimals = column_decimals(statistics.largest);
    std::vector<std::string> texts{fixed_point_text(statistics.largest, decimals),
                                   fixed_point_text(statistics.mean(), decimals),
                                   fixed_point_text(statistics.smallest, decimals)};
    if (delta_time)
        texts.push_back(fixed_point_text(statistics.last - statistics.first, 2));
    return texts;
}

void print_statistics(GraphPanel& panel, const TraceStatistics& statistics, bool delta_time)
{
    Canvas& canvas = panel.canvas;
    canvas.set_font_size(table_font_points);
    const double line_height = canvas.text_height(column_sample);
    // A negative scale height means values grow upward, so the next line down lies at a smaller
    // value.
    const double down = canvas.scale_height() < 0 ? -1 : 1;  // value direction of a next line
    const auto row_top = [&](int row) { return canvas.scale_top() + down * line_height * (first_row + row); };

    if (panel.scratch.items_drawn == 0) {
        std::vector<std::string> labels{panel.translator.translate("max."), panel.translator.translate("avg."),
                                        panel.translator.translate("min.")};
        if (delta_time)
            labels.push_back("t2-t1");
        // The caller's fore colour is the trace's drawing colour, which the numbers need after the
        // grey labels.
        const Colour drawing = canvas.fore_colour();
        canvas.set_fore_colour(row_label_colour);
        const double left = canvas.scale_left() + canvas.text_width(label_indent_sample);
        for (std::size_t row = 0; row < labels.size(); ++row) {
            canvas.set_current_position(left, row_top(static_cast<int>(row)));
            canvas.print(labels[row]);
        }
        canvas.set_fore_colour(drawing);
    }

    ++panel.scratch.items_drawn;
    // The column centre moves one sample width right per column. For example, column 1 sits at
    // scale_left + w("-1234.00") + w("1234"), and column 2 one more w("-1234.00") further right.
    const double centre = canvas.scale_left() + panel.scratch.items_drawn * canvas.text_width(column_sample) +
                          canvas.text_width(column_offset_sample);
    const std::vector<std::string> values = statistics_column(statistics, delta_time);
    for (std::size_t row = 0; row < values.size(); ++row) {
        canvas.set_current_position(centre - canvas.text_width(values[row]) / 2, row_top(static_cast<int>(row)));
        canvas.print(values[row]);
    }
}

}  // namespace lapscope
