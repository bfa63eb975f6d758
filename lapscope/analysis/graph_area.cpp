/*
 * Places graph panels in twips. The graph area is a fixed share of the window's drawing area, and
 * a panel's box fractions are held within the limits and then scaled to that area.
 */
#include "lapscope/analysis/graph_area.h"

#include <algorithm>

namespace lapscope {

namespace {

double held(double fraction)
{
    return std::clamp(fraction, -panel_box_limit, 1 + panel_box_limit);
}

}  // namespace

GraphArea graph_area(double inner_width, double inner_height)
{
    // For example, 10000 x 5000 twips gives left 1310, width 8440, top 1450 and height 3200.
    const double x0 = 0.131 * inner_width;
    const double x1 = 0.975 * inner_width;
    const double y0 = 0.29 * inner_height;
    const double y1 = 0.93 * inner_height;
    return {x0, y0, x1 - x0, y1 - y0};
}

TwipRect panel_rect(const GraphArea& area, const GraphBox& box)
{
    const double left = held(box.left);
    const double top = held(box.top);
    // Each fraction is held to -2 .. 3. A box with left 0.5 and right 0.2 gets width 0.
    return {area.left + area.width * left, area.top + area.height * top,
            std::max(0.0, area.width * (held(box.right) - left)),
            std::max(0.0, area.height * (held(box.bottom) - top))};
}

}  // namespace lapscope
