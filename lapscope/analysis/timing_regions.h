#pragma once

#include <string>
#include <vector>

namespace lapscope {

// A rectangle in the timing window's coordinates (twips), left <= right and top <= bottom.
struct RegionRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const RegionRect&) const = default;
};

struct TooltipRegion {
    RegionRect rect;
    std::string text;
};

// The rectangles of the cells the timing table printed last, each with its region text, in
// printing order. The mouse handlers look the pointer up here.
class TooltipRegions {
public:
    static constexpr int capacity = 900;

    void clear_tooltip_regions() { regions_.clear(); }
    // Stores the rectangle normalised. Returns false, storing nothing, once the registry is full.
    bool add_tooltip_region(double x1, double y1, double x2, double y2, std::string text);
    // Text of the last region whose closed rectangle holds the point; empty when none does.
    std::string tooltip_region_at(double x, double y) const;
    // Rectangle of the last region whose text is exactly `text`; all zero for an empty text or
    // when no region carries it.
    RegionRect get_tooltip_region(const std::string& text) const;

    int tooltip_count() const { return static_cast<int>(regions_.size()); }
    const std::vector<TooltipRegion>& regions() const { return regions_; }

private:
    std::vector<TooltipRegion> regions_;
};

}  // namespace lapscope
