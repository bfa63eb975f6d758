/*
 * Checks the pure geometry and parsing helpers behind the home window, with no widgets involved.
 * `created_rects` builds a map of control rectangles as they are first created, and
 * `place_home_controls` rewrites it for a given window size and screen width. The expected values
 * are fractions of the inner size in twips: with 15 twips to a pixel, the 1024 by 768 pixel area
 * is 15360 by 11520. Other tests cover the font sizes chosen at each screen-width boundary, the
 * minimum-size correction, and reading a "WxH" resolution string back.
 */
#include "lapscope/analysis/home_placement.h"

#include <gtest/gtest.h>

#include "lapscope/analysis/control_names.h"

namespace lapscope {
namespace {

// Compares one control field by field, with a small tolerance because most placements are
// fractions of the size and come out with fractional twips. SCOPED_TRACE puts the control's name
// into any failure message.
void expect_rect(const ControlRects& rects, const std::string& name, TwipRect expected)
{
    SCOPED_TRACE(name);
    const TwipRect& actual = rects.at(name);
    EXPECT_NEAR(actual.left, expected.left, 1e-6);
    EXPECT_NEAR(actual.top, expected.top, 1e-6);
    EXPECT_NEAR(actual.width, expected.width, 1e-6);
    EXPECT_NEAR(actual.height, expected.height, 1e-6);
}

// Controls as created: only the sizes the placement keeps matter.
ControlRects created_rects(int group_buttons)
{
    // The left and top values here are mostly overwritten by placement. Only the kept sizes are
    // checked against later: ButtonFrame's 855 height, LayoutList's 345, the layoutflick widths of
    // 300 and 345, the label heights, the scroll bar thicknesses of 255, and the 315-twip buttons
    // at top 180.
    ControlRects rects{{"homeBackground", {0, 0, 7000, 7000}}, {"ButtonFrame", {5, 5, 7000, 855}},
                       {"TimingWindow", {1, 1, 1, 1}},         {"lap_scroll", {0, 0, 10, 255}},
                       {"outing_scroll", {0, 0, 255, 10}},     {"LayoutList", {0, 0, 3000, 345}},
                       {"layoutflick_0", {0, 0, 300, 345}},    {"layoutflick_1", {0, 0, 345, 345}},
                       {"LBL_Layout", {0, 0, 10, 450}},        {"LabelTitle", {0, 0, 10, 600}},
                       {"LabelTitleShadow", {0, 0, 10, 600}},  {"progressbox", {0, 0, 10, 375}},
                       {"BTN_Exit", {0, 180, 315, 315}},       {"BTN_Return", {0, 180, 315, 315}},
                       {"BTN_Minimise", {0, 180, 315, 315}}};
    // Group buttons start as empty rectangles under names such as BTN_back_0 and BTN_Label_0.
    // Placement has to give each of them a full position and size.
    for (int i = 0; i < group_buttons; ++i) {
        rects[indexed_name("BTN_back", i)] = {};
        rects[indexed_name("BTN_Label", i)] = {};
    }
    return rects;
}

// A 1024 by 768 pixel drawing area inside a frame of 8 pixels across and 24 down.
constexpr WindowTwips window{15360, 11520, 15480, 11880};

TEST(HomePlacement, PlacesEveryControlForTheInnerSize)
{
    ControlRects rects = created_rects(5);
    // The 1024 is the screen width, which picks the font sizes. The rectangles follow from the
    // window sizes alone.
    place_home_controls(window, 1024, rects);

    expect_rect(rects, "homeBackground", {0, 0, 15360, 11520});
    expect_rect(rects, "ButtonFrame", {0, 0, 15360, 855});
    // 0.135 × 15360 = 2073.6, 0.06 × 11520 = 691.2, 0.833 × 15360 = 12794.88 and 0.175 × 11520 =
    // 2016.
    expect_rect(rects, "TimingWindow", {2073.6, 691.2, 12794.88, 2016});
    // The lap scroll bar sits directly under the timing window: 691.2 + 2016 = 2707.2.
    expect_rect(rects, "lap_scroll", {2073.6, 2707.2, 12794.88, 255});
    // The outing scroll bar sits at the timing window's right edge: 2073.6 + 12794.88 = 14868.48.
    expect_rect(rects, "outing_scroll", {14868.48, 691.2, 255, 2016});
    // Room for two step buttons of the width of layoutflick(1), left of the list.
    expect_rect(rects, "LayoutList", {2763.6, 2465.28, 12104.88, 345});
    // The list starts at 2073.6 + 2 × 345 = 2763.6, so its width shrinks by 690 to 12104.88. Step
    // button 1 sits at 2763.6 − 345 and step button 0 at 2418.6 − 300.
    expect_rect(rects, "layoutflick_1", {2418.6, 2465.28, 345, 345});
    expect_rect(rects, "layoutflick_0", {2118.6, 2465.28, 300, 345});
    expect_rect(rects, "LBL_Layout", {2073.6, 2880, 12794.88, 450});
    // Here left is 0.01 × 15360 and width 0.1 × 15360. The top is 2465.28 + 0.08 × 11520 =
    // 3386.88, and the label lies 34.56 lower.
    expect_rect(rects, "BTN_back_0", {153.6, 3386.88, 1536, 345.6});
    expect_rect(rects, "BTN_Label_0", {153.6, 3421.44, 1536, 345.6});
    // The fifth group button: the layout chooser's top plus 0.24 of the height.
    expect_rect(rects, "BTN_back_4", {153.6, 2465.28 + 0.24 * 11520, 1536, 345.6});
    expect_rect(rects, "LabelTitle", {2073.6, 69.12, 12794.88, 600});
    // The shadow is the title shifted 26 twips right and 26 down.
    expect_rect(rects, "LabelTitleShadow", {2099.6, 95.12, 12794.88, 600});
    // The window-edge controls keep inside what a frame leaves of the window.
    expect_rect(rects, "progressbox", {100, 11520 - 375 - 150, 15160, 375});
    // Right-aligned: exit rightmost, minimise 400 left of it, return 400 further.
    expect_rect(rects, "BTN_Exit", {14665, 180, 315, 315});
    expect_rect(rects, "BTN_Minimise", {14265, 180, 315, 315});
    expect_rect(rects, "BTN_Return", {13865, 180, 315, 315});
}

TEST(HomePlacement, PlacesAsManyGroupButtonsAsThereAre)
{
    ControlRects rects = created_rects(9);
    place_home_controls(window, 1024, rects);
    // Button 8 is 0.08 + 8 × 0.04 = 0.4 of the height below the list top, the same as 0.04 × 10.
    expect_rect(rects, "BTN_back_8", {153.6, 2465.28 + 0.04 * 11520 * 10, 1536, 345.6});
    // Placement only moves the controls it is given and adds none.
    EXPECT_FALSE(rects.contains("BTN_back_9"));
}

TEST(HomePlacement, FontSizesFollowTheScreenWidth)
{
    // Each boundary is tested from both sides: up to 800 gives {14,10,6}, up to 1024 gives
    // {18,10,8}, up to 1280 gives {20,10,8}, and anything wider gives {22,14,10}.
    const std::pair<int, FontSizes> cases[] = {{640, {14, 10, 6}},   {800, {14, 10, 6}},  {801, {18, 10, 8}},
                                               {1024, {18, 10, 8}},  {1025, {20, 10, 8}}, {1280, {20, 10, 8}},
                                               {1281, {22, 14, 10}}, {1600, {22, 14, 10}}};
    for (const auto& [width, sizes] : cases) {
        SCOPED_TRACE(width);
        EXPECT_EQ(font_sizes_for_screen_width(width), sizes);
        ControlRects rects = created_rects(1);
        // The placement returns the same sizes as the font-size lookup for that width.
        EXPECT_EQ(place_home_controls(window, width, rects), sizes);
    }
}

TEST(HomePlacement, TooSmallWindowIsWidenedFirstThenHeightened)
{
    struct Case {
        double width, height;
        std::optional<std::pair<double, double>> corrected;
    };
    // A width under 7000 is raised first and the height is left alone. Only once the width is
    // enough is a height under 7000 raised. A window already at 7000 by 7000 needs no correction.
    const Case cases[] = {
        {5000, 9000, std::pair{7000.0, 9000.0}},
        {9000, 5000, std::pair{9000.0, 7000.0}},
        {5000, 5000, std::pair{7000.0, 5000.0}},  // the height follows on the next resize
        {7000, 7000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const auto corrected = minimum_size_correction({0, 0, c.width, c.height});
        ASSERT_EQ(corrected.has_value(), c.corrected.has_value());
        if (corrected) {
            EXPECT_EQ(corrected->outer_width, c.corrected->first);
            EXPECT_EQ(corrected->outer_height, c.corrected->second);
        }
    }
}

TEST(HomePlacement, ResolutionTextReadsBackWidthAndHeight)
{
    EXPECT_EQ(parse_resolution_text("1024x768").width, 1024);
    EXPECT_EQ(parse_resolution_text("1024x768").height, 768);
    // An empty string reads as 0 by 0.
    EXPECT_EQ(parse_resolution_text("").width, 0);
    EXPECT_EQ(parse_resolution_text("").height, 0);
}

}  // namespace
}  // namespace lapscope
