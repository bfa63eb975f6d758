/*
 * Checks the tooltip region registry. Rectangles given by two corners in either order are stored
 * with the smaller coordinates as left and top. Hit tests count edges as inside and prefer the
 * region added last. Lookups by text match whole, case-sensitive texts and return the last match.
 * Adding stops at a fixed capacity.
 */
#include "lapscope/analysis/timing_regions.h"

#include <gtest/gtest.h>

namespace lapscope {
namespace {

TEST(TooltipRegionsTest, StoresRectanglesNormalisedAndFindsTheLastRegionOnTop)
{
    TooltipRegions regions;
    // The corners come as (300, 200) then (100, 50), so the stored rectangle must be {100, 50,
    // 300, 200}.
    regions.add_tooltip_region(300, 200, 100, 50, "under");
    regions.add_tooltip_region(250, 150, 400, 300, "over");

    EXPECT_EQ(regions.get_tooltip_region("under"), (RegionRect{100, 50, 300, 200}));
    EXPECT_EQ(regions.tooltip_region_at(100, 50), "under");  // edges belong to the rectangle
    // (300, 200) lies on both rectangles, and "over" was added after "under".
    EXPECT_EQ(regions.tooltip_region_at(300, 200), "over");  // the later region wins
    EXPECT_EQ(regions.tooltip_region_at(400, 300), "over");
    // At x 99.9 the point is just left of "under" and well left of "over", whose left edge is 250.
    EXPECT_EQ(regions.tooltip_region_at(99.9, 100), "");
    EXPECT_EQ(regions.tooltip_region_at(401, 300), "");

    regions.clear_tooltip_regions();
    EXPECT_EQ(regions.tooltip_count(), 0);
    EXPECT_EQ(regions.tooltip_region_at(200, 100), "");
}

TEST(TooltipRegionsTest, RectangleOfATextIsTheLastOneCarryingItExactly)
{
    TooltipRegions regions;
    regions.add_tooltip_region(0, 0, 10, 10, "lap=3");
    regions.add_tooltip_region(20, 20, 30, 30, "lap=3");
    regions.add_tooltip_region(40, 40, 50, 50, "");

    EXPECT_EQ(regions.get_tooltip_region("lap=3"), (RegionRect{20, 20, 30, 30}));
    EXPECT_EQ(regions.get_tooltip_region("LAP=3"), RegionRect{});  // case counts
    EXPECT_EQ(regions.get_tooltip_region("lap="), RegionRect{});   // whole texts only
    EXPECT_EQ(regions.get_tooltip_region(""), RegionRect{});       // even though one is empty
}

TEST(TooltipRegionsTest, NeverHoldsMoreThanItsCapacity)
{
    TooltipRegions regions;
    // Each one-unit cell fits, so every add up to the capacity reports success.
    for (int i = 0; i < TooltipRegions::capacity; ++i)
        ASSERT_TRUE(regions.add_tooltip_region(i, 0, i + 1, 1, "cell"));

    // This rectangle covers (2500, 2500), so finding nothing there shows it was never stored.
    EXPECT_FALSE(regions.add_tooltip_region(0, 0, 5000, 5000, "one too many"));
    // After capacity successful adds this count is 900, so the capacity is 900.
    EXPECT_EQ(regions.tooltip_count(), 900);
    EXPECT_EQ(regions.tooltip_region_at(2500, 2500), "");
}

}  // namespace
}  // namespace lapscope
