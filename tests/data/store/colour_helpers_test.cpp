/*
 * Checks the lap colour helpers: a cycle that hands out six colours in turn from red and then
 * starts again, and a palette for slots 1 to 6 that gives nothing outside that range. It also
 * checks scaling a colour by a factor, with each component rounded and kept within 0 to 255.
 */
#include "lapscope/data/store/colour_helpers.h"

#include <gtest/gtest.h>

namespace lapscope {
namespace {

TEST(LapColours, CycleThroughSixColoursFromRed)
{
    LapColourCycle cycle;
    const Colour expected[] = {rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(50, 50, 255), rgb(255, 255, 0),
                               rgb(0, 255, 255), rgb(255, 0, 255), rgb(255, 0, 0)};
    for (Colour colour : expected)
        EXPECT_EQ(cycle.next_lap_colour(), colour);
}

TEST(LapColours, SlotPaletteHasSixEntries)
{
    EXPECT_EQ(lap_slot_colour(1), rgb(255, 50, 50));
    EXPECT_EQ(lap_slot_colour(3), rgb(120, 120, 255));
    EXPECT_EQ(lap_slot_colour(6), rgb(50, 255, 255));
    EXPECT_EQ(lap_slot_colour(0), std::nullopt);
    EXPECT_EQ(lap_slot_colour(7), std::nullopt);
}

// 255 × 0.5 = 127.5 rounds up to 128, while 1 × 0.5 = 0.5 rounds down to 0, each to its even
// neighbour.
TEST(ScaleColour, RoundsEachComponentHalvesToEven)
{
    EXPECT_EQ(scale_colour(rgb(255, 128, 1), 0.5), rgb(128, 64, 0));
    EXPECT_EQ(scale_colour(rgb(100, 100, 100), 0.4), rgb(40, 40, 40));
    EXPECT_EQ(scale_colour(rgb(200, 10, 0), 2.0), rgb(255, 20, 0));  // kept within 0..255
    EXPECT_EQ(scale_colour(rgb(200, 10, 7), -1.0), rgb(0, 0, 0));
}

}  // namespace
}  // namespace lapscope
