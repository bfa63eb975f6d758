#include "lapscope/analysis/graph_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lapscope/analysis/fixed_point_text.h"
#include "lapscope/analysis/shading_option.h"
#include "support/graph_test_panel.h"

namespace lapscope {
namespace {

// ---- steps and labels ------------------------------------------------------------------------

struct GridCase {
    double min, max;
    double step;
    int decimals;
    const char* second_label;  // the first label: one step after floor(min / step)
};

TEST(AxisGrid, StepIsTheFirstPowerOfTenFittingFewerThan13TimesIntoHalfTheRange)
{
    // clang-format off
    const GridCase cases[] = {
        {0, 300, 100, 0, "100"},       // 150 / 100 = 1.5
        {0, 2, 0.1, 2, "0.10"},        // two decimals although the step has one
        {-0.05, 0.05, 0.01, 3, nullptr},
        {0, 26, 10, 0, "10"},          // 13 steps of 1 are not fewer than 13
        {0, 25.9, 1, 1, "1.0"},
        {300, 0, 100, 0, "100"},       // reversed: the grid still runs upwards
        {0, 1e9, 100000, 0, "100000"}, // the largest step, however wide the range
        {5, 5, 0.01, 3, "5.010"},      // an empty range takes the smallest step
    };
    // clang-format on
    for (const GridCase& c : cases) {
        const AxisGrid grid = axis_grid(c.min, c.max);
        EXPECT_DOUBLE_EQ(grid.step, c.step) << c.min << ".." << c.max;
        EXPECT_EQ(grid.decimals, c.decimals) << c.min << ".." << c.max;
        if (c.second_label) {
            EXPECT_EQ(fixed_point_text(grid.at(grid.first + 1), grid.decimals, '.'), c.second_label);
        }
    }
}

TEST(AxisGrid, LabelsOfZeroTo300AreTheHundreds)
{
    const AxisGrid grid = axis_grid(0, 300);
    std::vector<std::string> labels;
    for (double k = grid.first + 1; k <= grid.last; ++k)
        labels.push_back(fixed_point_text(grid.at(k), grid.decimals, '.'));
    EXPECT_EQ(labels, (std::vector<std::string>{"100", "200", "300"}));
}

TEST(AxisGrid, SmallRangeLabelsCarryThreeDecimalsAndTheDecimalMark)
{
    const AxisGrid grid = axis_grid(-0.05, 0.05);
    EXPECT_EQ(fixed_point_text(grid.at(-4), grid.decimals, '.'), "-0.040");
    EXPECT_EQ(fixed_point_text(grid.at(0), grid.decimals, ','), "0,000");
    EXPECT_EQ(fixed_point_text(grid.at(3), grid.decimals, ','), "0,030");
}

TEST(FixedPointText, RoundsToTheDecimalsWithoutGroupingOrNegativeZero)
{
    EXPECT_EQ(fixed_point_text(-1500.4, 0, '.'), "-1500");
    EXPECT_EQ(fixed_point_text(152.3, 1, '.'), "152.3");
    EXPECT_EQ(fixed_point_text(1234567.891, 2, '.'), "1234567.89");
    EXPECT_EQ(fixed_point_text(-0.001, 2, '.'), "0.00");
    EXPECT_EQ(fixed_point_text(0.5, 0, '.'), "1");
    EXPECT_EQ(fixed_point_text(1.5, 2, ','), "1,50");
}

TEST(ShadingOption, CutsChannelMinimumAndMaximum)
{
    const auto option = shading_option(" DOTS ZVALUE=(velocity,0,300) ");
    ASSERT_TRUE(option);
    EXPECT_EQ(option->channel, "velocity");
    EXPECT_EQ(option->minimum, 0);
    EXPECT_EQ(option->maximum, 300);

    const auto spaced = shading_option(" ZVALUE=(rpm, 2 000,1.5e4x) ");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->channel, "rpm");
    EXPECT_EQ(spaced->minimum, 2000);
    EXPECT_EQ(spaced->maximum, 15000);

    for (const char* bad :
         {" ZVALUE=(velocity,0) ", " ZVALUE=,velocity,0,1) ", " ZVALUE=(velocity,0,300 ", " DOTS ", " ZVALUE= "})
        EXPECT_FALSE(shading_option(bad)) << bad;
}

// ---- drawing ---------------------------------------------------------------------------------

class GraphFrameTest : public testing::Test {
protected:
    GraphTestPanel graph;  // 600 x 300 pixels
};

TEST_F(GraphFrameTest, MajorGridLinesStandAtEveryStep)
{
    graph.set_graph("distance", "velocity", 0, 300, 0, 100);
    graph.draw_frame();

    EXPECT_GT(graph.count_in_column(100, major_grid_colour), 250);
    EXPECT_GT(graph.count_in_column(200, major_grid_colour), 250);
    EXPECT_LT(graph.count_in_column(50, major_grid_colour), 20);  // only where rows cross
    EXPECT_GT(graph.count_in_row(50, major_grid_colour), 500);    // y step 10
    EXPECT_LT(graph.count_in_row(55, major_grid_colour), 20);
    EXPECT_EQ(graph.count_in_column(50, minor_grid_colour), 0);
}

TEST_F(GraphFrameTest, MinorGridOnlyWithTheWholeWord)
{
    graph.set_graph("distance", "velocity", 0, 300, 0, 100, "MINORGRID");
    graph.draw_frame();
    EXPECT_GT(graph.count_in_column(50, minor_grid_colour), 250);
    EXPECT_GT(graph.count_in_column(100, major_grid_colour), 250);  // major lines over the minor ones

    graph.set_graph("distance", "velocity", 0, 300, 0, 100, "XMINORGRID");
    graph.draw_frame();
    EXPECT_EQ(graph.count_in_column(50, minor_grid_colour), 0);
}

TEST_F(GraphFrameTest, XLabelsStandOnTheBottomOfTheRangeCentredOnTheirLines)
{
    graph.set_graph("distance", "velocity", 0, 300, 0, 100);
    graph.draw_frame();
    const auto label_area = [&](double x) {
        const QPoint at = graph.pixel_of(x, 0);
        return QRect(at.x() - 12, at.y() - 14, 25, 12);  // above the frame's bottom edge
    };
    EXPECT_GT(graph.text_pixels(label_area(100)), 10);
    EXPECT_EQ(graph.text_pixels(label_area(150)), 0);
    // The label of the range's end would be cut in half by the panel's edge: it ends there.
    EXPECT_GT(graph.text_pixels(label_area(300).translated(-10, 0)), 10);
}

// Sizes of real panels on the screens: low and wide histograms whose top and last labels lie on
// the frame's edges, track maps whose end labels lie on their edges.
TEST(GraphFrameLabels, StayInsideThePanel)
{
    const struct {
        int width, height;
        const char *x, *y;
        double x_min, x_max, y_min, y_max;
        bool equal_axes;
    } panels[] = {
        {563, 190, "HISTOGRAM", "velocity", 0, 200, 0, 15, false},
        {662, 300, "HISTOGRAM", "velocity", 0, 200, 0, 15, false},
        {574, 190, "x", "z", -1800, 1800, -1800, 1800, true},
        {713, 490, "x", "z", -560, 1000, -220, 960, true},
        {356, 300, "x", "z", -560, 1000, -220, 960, true},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.height) + " " + p.x);
        GraphTestPanel graph(p.width, p.height);
        graph.set_graph(p.x, p.y, p.x_min, p.x_max, p.y_min, p.y_max);
        graph.table.graph_equal_axes[0] = p.equal_axes;
        graph.draw_frame();
        // Within two pixels of the edges, where the frame's box lies, nothing bright but a zero
        // axis crossing: no label reaches there.
        const QRect inside = graph.canvas.image().rect().adjusted(1, 1, -1, -1);
        for (const QRect& strip : {QRect(inside.left(), inside.top(), inside.width(), 2),
                                   QRect(inside.left(), inside.bottom() - 1, inside.width(), 2),
                                   QRect(inside.left(), inside.top(), 2, inside.height()),
                                   QRect(inside.right() - 1, inside.top(), 2, inside.height())})
            EXPECT_LE(graph.text_pixels(strip), 2) << strip.x() << "," << strip.y();
        // The frame's box lies on the outermost pixels and is drawn over the labels; the ring
        // of pixels just inside it holds no text, not even its faint edges, so none is cut.
        const auto frame_colours = {panel_background, minor_grid_colour, major_grid_colour, frame_colour};
        const auto expect_no_text = [&](QPoint pixel) {
            EXPECT_TRUE(std::ranges::count(frame_colours, graph.colour_at(pixel)))
                << "text at " << pixel.x() << "," << pixel.y();
        };
        for (int column = inside.left(); column <= inside.right(); ++column) {
            expect_no_text({column, inside.top()});
            expect_no_text({column, inside.bottom()});
        }
        for (int row = inside.top(); row <= inside.bottom(); ++row) {
            expect_no_text({inside.left(), row});
            expect_no_text({inside.right(), row});
        }
    }
}

TEST_F(GraphFrameTest, FrameBoxAndZeroAxesUseTheFrameColour)
{
    graph.set_graph("distance", "velocity", -100, 200, -50, 50);
    graph.draw_frame();
    EXPECT_GT(graph.count_in_column(0, frame_colour), 250);     // the zero axis x = 0
    EXPECT_GT(graph.count_in_row(0, frame_colour), 500);        // the zero axis y = 0
    EXPECT_GT(graph.count_in_column(-100, frame_colour), 250);  // left edge of the box
    EXPECT_GT(graph.count_in_row(50, frame_colour), 500);       // top edge of the box
    EXPECT_EQ(graph.canvas.fore_colour(), frame_colour);
    EXPECT_EQ(graph.canvas.draw_width(), 1);
}

TEST_F(GraphFrameTest, ValueRangeGetsAMarginOfTenTwipsOnEverySide)
{
    graph.set_graph("distance", "rpm", 0, 300, 0, 100);
    graph.draw_frame();
    // 600 x 300 pixels are 9000 x 4500 twips.
    EXPECT_NEAR(graph.canvas.scale_left(), -150.0 * 20 / 9000, 1e-9);
    EXPECT_NEAR(graph.canvas.scale_width(), 300.0 * (1 + 20.0 / 9000), 1e-9);
    EXPECT_NEAR(graph.canvas.scale_top(), 100 + 50.0 * 20 / 4500, 1e-9);
    EXPECT_NEAR(graph.canvas.scale_height(), -100.0 * (1 + 20.0 / 4500), 1e-9);
}

TEST_F(GraphFrameTest, SpeedIsShownInKmhUnlessMilesPerHourAreWanted)
{
    graph.set_graph("distance", "velocity", 0, 300, 0, 200);
    graph.display_in_mph = 0;
    graph.draw_frame();
    EXPECT_NEAR(graph.canvas.scale_top(), 321.84 * (1 + 10.0 / 4500), 0.001);
    EXPECT_EQ(graph.table.graph_y_max[0], 200);  // the table keeps stored units

    graph.display_in_mph = 1;
    graph.draw_frame();
    EXPECT_NEAR(graph.canvas.scale_top(), 200 * (1 + 10.0 / 4500), 1e-9);

    graph.display_in_mph = 0;
    graph.set_graph("distance", "Velocity", 0, 300, 0, 200);  // only the exact name converts
    graph.draw_frame();
    EXPECT_NEAR(graph.canvas.scale_top(), 200 * (1 + 10.0 / 4500), 1e-9);

    // A histogram of speeds shows percent of the lap upwards, as its bars are drawn.
    graph.set_graph("HISTOGRAM", "velocity", 0, 200, 0, 15);
    graph.draw_frame();
    EXPECT_NEAR(graph.canvas.scale_top(), 15 * (1 + 10.0 / 4500), 1e-9);
}

TEST_F(GraphFrameTest, EqualAxesWidenTheRangeToThePanelsShapeAboutItsCentre)
{
    graph.set_graph("x", "z", -100, 100, 0, 200);
    graph.table.graph_equal_axes[0] = true;
    graph.draw_frame();
    // Twice as wide as high: the square range shows twice its width.
    EXPECT_NEAR(graph.canvas.scale_left(), -200.0 * (1 + 20.0 / 9000), 1e-9);
    EXPECT_NEAR(graph.canvas.scale_top(), 100 + 100.0 * (1 + 20.0 / 4500), 1e-9);
    // 100 units are as long both ways, but for the 10-twip margins.
    const QPointF origin = graph.canvas.to_pixels(0, 100);
    const QPointF unit = graph.canvas.to_pixels(100, 200);
    EXPECT_NEAR((unit.x() - origin.x()) / (origin.y() - unit.y()), 1, 0.005);
}

TEST_F(GraphFrameTest, ReversedRangeMirrorsItsAxis)
{
    graph.set_graph("distance", "rpm", 300, 0, 0, 100);
    graph.draw_frame();
    EXPECT_LT(graph.canvas.to_pixels(300, 0).x(), graph.canvas.to_pixels(0, 0).x());
    // The grid and its labels stay.
    EXPECT_GT(graph.count_in_column(100, major_grid_colour), 250);
    const QPoint label = graph.pixel_of(200, 0);
    EXPECT_GT(graph.text_pixels(QRect(label.x() - 12, label.y() - 14, 25, 12)), 10);
}

TEST_F(GraphFrameTest, EmptyRangeLeavesThePanelUntouched)
{
    const Colour before = rgb(10, 20, 30);
    for (bool equal_axes : {false, true}) {
        graph.canvas.set_back_colour(before);
        graph.canvas.clear();
        graph.set_graph("x", "z", 5, 5, 0, 100);
        graph.table.graph_equal_axes[0] = equal_axes;
        graph.draw_frame();
        EXPECT_EQ(graph.colour_at(QPoint(300, 150)), before);
        EXPECT_EQ(graph.canvas.scale_mode(), ScaleMode::pixels);
    }
    graph.set_graph("x", "z", 0, 100, 7, 7);  // equal axes, empty y only
    graph.draw_frame();
    EXPECT_EQ(graph.colour_at(QPoint(300, 150)), before);
}

TEST_F(GraphFrameTest, NogridAnywhereLeavesOnlyFrameAndTitles)
{
    graph.zoom = {"distance", 120, 180, 150};
    graph.table.graph_title[0] = "Speed - Distance";
    for (const char* options : {"NOGRID", "DOTS XNOGRIDY"}) {
        graph.set_graph("distance", "velocity", -100, 200, 0, 100, options);
        graph.draw_frame();
        EXPECT_LT(graph.count_in_column(100, major_grid_colour), 5) << options;
        EXPECT_EQ(graph.colour_at(150, 55), panel_background) << options;  // no zoom window
        EXPECT_LT(graph.count_in_column(0, frame_colour), 5) << options;   // no zero axis
        EXPECT_GT(graph.count_in_column(-100, frame_colour), 250) << options;
        EXPECT_GT(graph.text_pixels(QRect(400, 2, 193, 14)), 20) << options;
    }
}

TEST_F(GraphFrameTest, SummaryGraphGetsNoGridButItsFrame)
{
    graph.set_graph("SUMMARY", "max[velocity]=Top", 0, 300, 0, 100);
    graph.draw_frame();
    EXPECT_LT(graph.count_in_column(100, major_grid_colour), 5);
    EXPECT_GT(graph.count_in_column(0, frame_colour), 250);
}

TEST_F(GraphFrameTest, ZoomWindowShowsOnlyOnGraphsOfItsChannel)
{
    graph.zoom = {"distance", 120, 220, 170};
    graph.set_graph("distance", "velocity", 0, 300, 0, 100);
    graph.draw_frame();
    EXPECT_EQ(graph.colour_at(150, 55), zoom_window_fill);
    EXPECT_EQ(graph.colour_at(90, 55), panel_background);
    EXPECT_GT(graph.count_in_column(120, zoom_window_outline), 250);  // the whole height
    EXPECT_GT(graph.count_in_column(200, major_grid_colour), 250);    // the grid lies over it

    graph.set_graph("time", "velocity", 0, 300, 0, 100);
    graph.draw_frame();
    EXPECT_EQ(graph.colour_at(150, 55), panel_background);

    graph.zoom = {};
    graph.set_graph("", "velocity", 0, 300, 0, 100);  // no window pending matches no graph
    graph.draw_frame();
    EXPECT_EQ(graph.colour_at(0, 55), frame_colour);
    EXPECT_EQ(graph.colour_at(1, 55), panel_background);
}

TEST_F(GraphFrameTest, YLabelIntervalDoublesInALowPanel)
{
    GraphTestPanel low(600, 60);
    low.set_graph("distance", "rpm", 10, 110, 0, 100);  // y step 10
    low.draw_frame();
    const auto label_area = [&](double y) {
        const QPoint at = low.pixel_of(10, y);
        return QRect(at.x() + 3, at.y() - 3, 30, 6);
    };
    // A label is about 11 pixels high, 18 units here: labels every 40 from 10 on.
    EXPECT_GT(low.text_pixels(label_area(10)), 5);
    EXPECT_GT(low.text_pixels(label_area(50)), 5);
    EXPECT_GT(low.text_pixels(label_area(90)), 5);
    EXPECT_EQ(low.text_pixels(label_area(30)), 0);
    EXPECT_EQ(low.text_pixels(label_area(70)), 0);

    graph.set_graph("distance", "rpm", 10, 110, 0, 100);  // 300 pixels high: every 10
    graph.draw_frame();
    const QPoint at = graph.pixel_of(10, 30);
    EXPECT_GT(graph.text_pixels(QRect(at.x() + 3, at.y() - 3, 30, 6)), 5);
}

TEST_F(GraphFrameTest, TitlesAndShadingNoteStandRightAlignedAtTheTop)
{
    // Rows of the title lines: 40 twips down, one bold 8-point line each.
    Canvas measure;
    measure.set_font_size(8);
    measure.set_font_bold(true);
    const int line = static_cast<int>(measure.text_height("X"));
    const QRect first_line(300, 3, 294, line - 1);
    const QRect second_line(300, 3 + line, 294, line - 1);
    const QRect third_line(300, 3 + 2 * line, 294, line - 1);
    // Nothing is printed within 100 twips of the right edge.
    const QRect right_gap(593, 3, 5, 3 * line);

    graph.table.graph_title[0] = "Speed - Distance";
    graph.set_graph("distance", "velocity", 0, 300, 0, 100, "ZVALUE=(velocity,0,300)");
    graph.draw_frame();
    EXPECT_GT(graph.text_pixels(first_line), 20);
    EXPECT_GT(graph.text_pixels(second_line), 20);  // the note takes the free second line
    EXPECT_EQ(graph.text_pixels(third_line), 0);
    EXPECT_EQ(graph.text_pixels(right_gap), 0);
    EXPECT_FALSE(graph.canvas.font_bold());
    EXPECT_EQ(graph.canvas.font_size(), 7);
    EXPECT_EQ(graph.canvas.scale_mode(), ScaleMode::user);

    graph.table.graph_title_right[0] = "km/h";
    graph.draw_frame();
    EXPECT_GT(graph.text_pixels(third_line), 20);

    graph.set_graph("distance", "velocity", 0, 300, 0, 100, "ZVALUE=velocity");  // cannot be cut
    graph.table.graph_title_right[0] = "";
    graph.draw_frame();
    EXPECT_GT(graph.text_pixels(first_line), 20);
    EXPECT_EQ(graph.text_pixels(second_line), 0);
}

TEST_F(GraphFrameTest, XorBandDrawnTwiceRestoresThePanel)
{
    graph.zoom = {"distance", 120, 180, 150};
    graph.table.graph_title[0] = "Speed - Distance";
    graph.set_graph("distance", "velocity", 0, 300, 0, 100, "MINORGRID");
    graph.draw_frame();
    const QImage before = graph.canvas.image().copy();

    graph.canvas.set_draw_mode(DrawMode::xor_pen);
    graph.canvas.set_draw_width(4);
    for (int i = 0; i < 2; ++i)
        graph.canvas.filled_box(40, 0, 250, 200, rgb(0, 0, 34));
    EXPECT_EQ(graph.canvas.image(), before);

    graph.canvas.filled_box(40, 0, 250, 200, rgb(0, 0, 34));
    EXPECT_NE(graph.canvas.image(), before);
}

}  // namespace
}  // namespace lapscope
