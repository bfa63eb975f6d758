#pragma once

#include "lapscope/analysis/home_placement.h"
#include "lapscope/data/layouts/layout_file.h"

namespace lapscope {

// The part of the main window in which graph panels are placed, in twips.
struct GraphArea {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The graph area of a main window whose drawing area is `inner_width` x `inner_height` twips.
GraphArea graph_area(double inner_width, double inner_height);

// Where a panel with `box` goes. A box may reach outside the area; fractions beyond
// panel_box_limit are held at it, so an absurd box cannot ask for a panel of millions of
// pixels. Right of left and bottom below top give a panel of no size.
TwipRect panel_rect(const GraphArea& area, const GraphBox& box);

// How far outside the area (in area widths or heights) a box edge may reach.
inline constexpr double panel_box_limit = 2;

}  // namespace lapscope
