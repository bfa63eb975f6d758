/*
 * Keeps the cells the timing table printed as rectangle and text pairs in printing order, up to a
 * fixed capacity. Both lookups search from the newest entry, so a later cell wins over an earlier
 * one that overlaps it or carries the same text.
 */
#include "lapscope/analysis/timing_regions.h"

#include <algorithm>

namespace lapscope {

bool TooltipRegions::add_tooltip_region(double x1, double y1, double x2, double y2, std::string text)
{
    // A full registry drops the new cell and keeps the earlier ones; that cell is still printed
    // but cannot be hovered.
    if (tooltip_count() >= capacity)
        return false;
    regions_.push_back({{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, std::move(text)});
    return true;
}

std::string TooltipRegions::tooltip_region_at(double x, double y) const
{
    // The region printed last lies on top.
    const auto hit = std::find_if(regions_.rbegin(), regions_.rend(), [&](const TooltipRegion& region) {
        const RegionRect& r = region.rect;
        // The edges count as inside, so a point on a shared border belongs to the later cell.
        return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
    });
    return hit == regions_.rend() ? std::string() : hit->text;
}

RegionRect TooltipRegions::get_tooltip_region(const std::string& text) const
{
    if (text.empty())
        return {};
    const auto found = std::find_if(regions_.rbegin(), regions_.rend(),
                                    [&](const TooltipRegion& region) { return region.text == text; });
    return found == regions_.rend() ? RegionRect{} : found->rect;
}

}  // namespace lapscope
