#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lapscope {

class TelemetryStore;
struct GraphPanel;

// One row of a summary panel: a channel expression and the label printed for it.
struct SummaryRow {
    std::string expression;
    std::string label;
};
inline constexpr int max_summary_rows = 20;

// The rows of a summary graph's y channel: comma-separated items "expression=label" or
// "expression" (its own label), trimmed; empty items are rows too. Items after the 20th are
// left out.
std::vector<SummaryRow> summary_rows(std::string_view y_channel);

// A value column's heading: "o" + the number of the block's outing (counting outings from the
// first block) + "/L" + the block's position among its outing's blocks, as in "o2/L5"; the
// reference lap's is "Ref", since it would repeat a lap's heading.
std::string summary_heading(const TelemetryStore& store, int block);

// A cell's text: two decimals, one above a magnitude of 100, none above 1000. Speeds
// ("velocity", also inside the brackets of avg[...] and the like) in km/h when display_in_mph
// is 0.
std::string summary_value_text(std::string_view expression, double value, double display_in_mph);

// Draws one block's value column (and, while none is drawn yet, the row labels) into a
// "SUMMARY" graph's panel; raises the panel's items_drawn for a column it draws. The values
// take a smaller font, down to the small one, where all columns would not fit the panel's
// width; columns that do not fit even then are left out from the last, never drawn cut.
void draw_summary(GraphPanel& panel, int block);

}  // namespace lapscope
