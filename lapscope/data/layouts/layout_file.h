#pragma once
// Layout files (*.lay): which channels each graph panel shows, over which ranges and where the
// panel sits. Lines end in CR LF:
//   name
//   description
//   graph count
//   per graph: a separator line; x channel, y channel, option text; x start, x end,
//   y first, y second, equal-axes flag; box left, right, top, bottom.

#include <string>
#include <string_view>
#include <vector>

namespace lapscope {

// Graphs a layout can hold.
inline constexpr int max_graphs = 21;

// A panel's rectangle as fractions of the graph area, measured from its top-left corner.
struct GraphBox {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    bool operator==(const GraphBox&) const = default;
};

// One graph as a layout file holds it.
struct LayoutGraph {
    std::string x_channel;
    std::string y_channel;
    std::string options;  // as the file holds it
    double x_min = 0;
    double x_max = 0;
    double y_min = 0;
    double y_max = 0;
    bool equal_axes = false;
    GraphBox box;
    bool operator==(const LayoutGraph&) const = default;
};

struct LayoutFile {
    std::string name;
    std::string description;
    std::vector<LayoutGraph> graphs;
    // Why the file was not read whole (ends early, malformed field, too many graphs); empty
    // when it was. What could be read is kept.
    std::string problem;
};

// Reads a layout file's text. Never fails: a file that ends early keeps the graphs read in full
// before the end, a malformed number reads as 0, and graphs beyond max_graphs are dropped.
LayoutFile parse_layout_text(std::string_view text);

// The text of a layout file in the form the program writes: every text quoted, numbers plain,
// the flag as #TRUE# or #FALSE#, lines ending in CR LF. Texts must not hold a double quote.
std::string layout_file_text(const LayoutFile& layout);

}  // namespace lapscope
