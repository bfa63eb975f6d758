/*
 * Tests how one lap's trace is drawn on a graph panel, how trace statistics are formatted, and how
 * a graph renderer chooses and orders the blocks it draws. SmallOuting fills a TelemetryStore with
 * a small, hand-made outing that has one shown lap. TraceTest sets a graph on a GraphTestPanel,
 * draws its frame and then calls draw_trace, in that order, before checking pixel colours near
 * value points. The zoom window shared with the drawing decides which parts are dimmed and how
 * many statistics columns scratch.items_drawn counts. GraphRendererTest drives a GraphRenderer
 * over a GraphTable of up to two graphs, with block visibility and colour held in
 * store.block_extra.
 */
#include "lapscope/analysis/trace_drawing.h"

#include <gtest/gtest.h>
#include <limits>

#include "lapscope/analysis/graph_renderer.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/trace_colour.h"
#include "lapscope/analysis/trace_statistics.h"
#include "lapscope/data/store/colour_helpers.h"
#include "lapscope/data/track_map/track_map.h"
#include "support/graph_test_panel.h"
#include "support/hand_built_store.h"
#include "support/home_fixture.h"

namespace lapscope {
namespace {

// Pure primaries: red sits in the low byte, which the 0xFF and 0xFFFF00 masks below rely on.
constexpr Colour red = rgb(255, 0, 0);
constexpr Colour green = rgb(0, 255, 0);
constexpr Colour blue = rgb(0, 0, 255);

// An outing of 101 samples one second apart: distance 10 m a second, velocity rising 2 a
// second, gear up every 25 samples, throttle steady, x from -500 to 500 along z = 0; and one
// lap over all of it.
struct SmallOuting {
    // Block index of the outing, as returned by add_outing.
    int outing = 0;
    int lap = 0;

    // Extra channels are appended after the seven fixed ones, and extra_values(i) supplies their
    // values for sample i in the same order.
    explicit SmallOuting(TelemetryStore& store, std::vector<std::string> extra = {},
                         const std::function<std::vector<float>(int)>& extra_values = {})
    {
        store.reserve_store_space(20000);
        std::vector<std::string> channels{"time", "distance", "velocity", "gear", "throttle", "x", "z"};
        channels.insert(channels.end(), extra.begin(), extra.end());
        Rows rows;
        for (int i = 0; i <= 100; ++i) {
            // Worked row for i = 30: time 30, distance 300, velocity 60, gear 2 (integer 30 / 25
            // is 1), throttle 50, x -200, z 0.
            std::vector<float> row{float(i), 10.0f * i, 2.0f * i, float(1 + i / 25), 50, 10.0f * i - 500, 0};
            if (extra_values) {
                const std::vector<float> more = extra_values(i);
                row.insert(row.end(), more.begin(), more.end());
            }
            rows.push_back(row);
        }
        outing = add_outing(store, channels, rows);
        // The lap covers samples 0 to 100 and is drawn in red.
        lap = add_shown_lap(store, red);
    }

    int add_shown_lap(TelemetryStore& store, Colour colour) const
    {
        const int block = add_lap(store, outing, 0, 100);
        // Slot 0 marks the block as shown; HiddenBlocksAndOutingsDrawNothing sets it to 0 to hide
        // the lap.
        store.block_extra[block][0] = 1;
        // Slot 1 holds the trace colour that the renderer reads and may write back.
        store.block_extra[block][1] = colour;
        return block;
    }
};

// Brightest pixel within a pixel of the value point, by its red component.
Colour brightest_near(const GraphTestPanel& graph, double x, double y)
{
    // Starting from 0 means a black 3 x 3 neighbourhood returns 0, and the strict comparison keeps
    // the first pixel on ties.
    Colour best = 0;
    const QPoint centre = graph.pixel_of(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Colour c = graph.colour_at(centre + QPoint(dx, dy));
            if ((c & 0xFF) > (best & 0xFF))
                best = c;
        }
    return best;
}

// ---- one trace -------------------------------------------------------------------------------

class TraceTest : public testing::Test {
protected:
    // Declared before `outing`, so graph.store exists when SmallOuting fills it.
    GraphTestPanel graph{400, 200};
    SmallOuting outing{graph.store};

    void draw(const std::string& x, const std::string& y, double x_min, double x_max, double y_min, double y_max,
              const std::string& options = "")
    {
        graph.set_graph(x, y, x_min, x_max, y_min, y_max, options);
        // The frame is drawn before the trace, so the trace pixels lie on top of it.
        graph.draw_frame();
        GraphPanel panel = graph.panel();
        // Always draws the fixture's single lap, in red.
        draw_trace(panel, graph.zoom, outing.lap, red);
    }
};

TEST_F(TraceTest, WithoutZoomWindowTheTraceIsDrawnOnceAtFullBrightnessWithoutStatistics)
{
    // Value point (500, 100) is sample 50 and (20, 4) is sample 2; (500, 150) lies off the trace
    // and is checked within 3 pixels.
    draw("distance", "velocity", 0, 1000, 0, 200);
    EXPECT_TRUE(graph.colour_near(500, 100, red));
    EXPECT_TRUE(graph.colour_near(20, 4, red));
    EXPECT_FALSE(graph.colour_near(500, 150, red, 3));
    EXPECT_EQ(graph.scratch.items_drawn, 0);
    EXPECT_EQ(graph.canvas.draw_width(), 1);
    EXPECT_EQ(graph.canvas.fill_style(), FillStyle::transparent);
}

TEST_F(TraceTest, ZoomWindowDimsTheTraceAndBrightensItsPartInsideTheWindow)
{
    // The window is on distance from 200 to 400; tests below read the third value only as part of
    // this triple.
    graph.zoom = {"distance", 200, 400, 300};
    draw("time", "velocity", 0, 100, 0, 200);  // the window is on distance, the graph over time
    const Colour dimmed = scale_colour(red, 0.5);
    // Time 10 is distance 100, outside the window, so the trace there is drawn at half brightness;
    // time 30 is distance 300, inside, so it is at full red.
    EXPECT_TRUE(graph.colour_near(10, 20, dimmed));
    EXPECT_FALSE(graph.colour_near(10, 20, red));
    EXPECT_TRUE(graph.colour_near(30, 60, red));
    EXPECT_TRUE(graph.colour_near(70, 140, dimmed));
    EXPECT_EQ(graph.scratch.items_drawn, 1);  // a statistics column for the part inside
}

TEST_F(TraceTest, GraphOfTheZoomChannelItselfIsNotDimmed)
{
    graph.zoom = {"distance", 200, 400, 300};
    // The y channel is the window's own channel, so even time 10 (distance 100, outside the
    // window) stays at full red.
    draw("time", "distance", 0, 100, 0, 1000);
    EXPECT_TRUE(graph.colour_near(10, 100, red));
    EXPECT_TRUE(graph.colour_near(30, 300, red));
}

// Pixels of the statistics' row labels (light grey) in the panel's top-left corner.
int row_label_pixels(const GraphTestPanel& graph)
{
    int count = 0;
    for (int row = 0; row < 80; ++row)
        for (int column = 0; column < 150; ++column)
            count += graph.canvas.image().pixelColor(column, row).green() >= 60;
    return count;
}

TEST_F(TraceTest, StatisticsTableOnlyOnTimeAndDistanceGraphs)
{
    graph.zoom = {"distance", 200, 400, 300};
    // No frame: the panel is black but for the trace and the table.
    graph.canvas.set_back_colour(0);
    graph.canvas.clear();
    graph.canvas.set_scale(-10, 300, 1010, -100);
    graph.set_graph("distance", "velocity", 0, 1000, 0, 200);
    GraphPanel panel = graph.panel();
    draw_trace(panel, graph.zoom, outing.lap, red);
    EXPECT_GT(row_label_pixels(graph), 50);
    EXPECT_EQ(graph.scratch.items_drawn, 1);

    // With the same zoom window, an x channel other than time or distance gives neither a table
    // nor a counted column.
    for (const char* x : {"x", "throttle"}) {
        graph.scratch.items_drawn = 0;
        graph.canvas.clear();
        graph.set_graph(x, "velocity", -600, 600, 0, 200);
        draw_trace(panel, graph.zoom, outing.lap, red);
        EXPECT_EQ(row_label_pixels(graph), 0) << x;
        EXPECT_EQ(graph.scratch.items_drawn, 0) << x;
    }
}

TEST_F(TraceTest, WindowOutsideTheLapCountsNothing)
{
    // The lap ends at distance 1000, so no sample falls in 2000 to 3000: the whole trace is dimmed
    // and no column is counted.
    graph.zoom = {"distance", 2000, 3000, 2500};
    draw("distance", "velocity", 0, 1000, 0, 200);
    EXPECT_EQ(graph.scratch.items_drawn, 0);
    EXPECT_TRUE(graph.colour_near(500, 100, scale_colour(red, 0.5)));
}

TEST_F(TraceTest, ZoomChannelTheBlockLacksLeavesTheTraceUndimmed)
{
    // The window's channel is missing from the block, so nothing is dimmed and no column is
    // counted.
    graph.zoom = {"no such channel", 0, 1000, 500};
    draw("distance", "velocity", 0, 1000, 0, 200);
    EXPECT_TRUE(graph.colour_near(500, 100, red));
    EXPECT_EQ(graph.scratch.items_drawn, 0);
}

TEST_F(TraceTest, SpeedIsDrawnInKmhWhenAskedFor)
{
    graph.display_in_mph = 0;
    draw("distance", "velocity", 0, 1000, 0, 200);
    // Sample 50 has stored velocity 100 and should appear at 100 times stored_speed_to_kmh rather
    // than at 100.
    EXPECT_TRUE(graph.colour_near(500, 100 * stored_speed_to_kmh, red));
    EXPECT_FALSE(graph.colour_near(500, 100, red, 2));
}

TEST_F(TraceTest, NotOnChangeDrawsTheFlatRunsOnly)
{
    // The gear steps from 1 to 2 between sample 24 (distance 240) and sample 25 (distance 250), so
    // the connecting segment passes (245, 1.5).
    draw("distance", "gear", 0, 1000, 0, 6, "NOTONCHANGE");
    EXPECT_TRUE(graph.colour_near(100, 1, red));
    EXPECT_TRUE(graph.colour_near(300, 2, red));
    EXPECT_FALSE(graph.colour_near(245, 1.5, red));  // the jump from gear 1 to 2

    draw("distance", "gear", 0, 1000, 0, 6);
    EXPECT_TRUE(graph.colour_near(245, 1.5, red));
}

TEST_F(TraceTest, DotsWithoutLinesAreFilledAndHollowWhileAWindowIsPending)
{
    draw("distance", "velocity", 0, 500, 0, 100, "DOTS NOLINES");  // samples 8 pixels apart
    // Sample 10 sits at (100, 20) and is drawn as a filled dot at its exact pixel.
    EXPECT_EQ(graph.colour_at(100, 20), red);
    EXPECT_FALSE(graph.colour_near(105, 21, red));

    graph.zoom = {"distance", 200, 400, 300};
    draw("distance", "velocity", 0, 500, 0, 100, "DOTS NOLINES");
    // Sample 30 (distance 300) is inside the window; sample 10 is outside and drawn dimmed.
    EXPECT_NE(graph.colour_at(300, 60), red);         // hollow
    EXPECT_TRUE(graph.colour_near(300, 60, red, 2));  // twice the radius
    EXPECT_NE(graph.colour_at(100, 20), scale_colour(red, 0.5));
    EXPECT_TRUE(graph.colour_near(100, 20, scale_colour(red, 0.5), 1));
}

TEST_F(TraceTest, WideLinesArePenTwoPixelsWide)
{
    draw("distance", "throttle", 0, 1000, 0, 100);
    // Throttle is 50 throughout, so the column at distance 500 crosses a flat line and its red
    // pixel count is the pen width.
    EXPECT_EQ(graph.count_in_column(500, red), 1);
    draw("distance", "throttle", 0, 1000, 0, 100, "WIDELINES");
    EXPECT_EQ(graph.count_in_column(500, red), 2);
}

TEST_F(TraceTest, TrackMapPenIsOnePointEightUnitsWideWithinTwoAndTwentyPixels)
{
    struct Case {
        double half_range;
        const char* options;
        int pixels;
    };
    // 400 pixels wide: 1.8 units are 400 / (2 * half range) * 1.8 pixels.
    for (const Case c : {Case{600, "", 2}, Case{72, "", 5}, Case{72, "WIDELINES", 5}, Case{5, "", 20}}) {
        draw("x", "z", -c.half_range, c.half_range, -100, 100, c.options);
        // Column 0 is x = 0, sample 50, where the z = 0 line is flat.
        EXPECT_EQ(graph.count_in_column(0, red), c.pixels) << c.half_range << c.options;
    }
}

TEST_F(TraceTest, ShadingScalesEachSegmentByTheThirdChannel)
{
    draw("distance", "throttle", 0, 1000, 0, 100, "ZVALUE=(velocity,0,200)");
    // Segment i runs at velocity 2i - 1 on average: 40 % plus 60 % of its share of 0..200.
    const auto expected_red = [](int i) { return 255 * (0.4 + 0.6 * (2 * i - 1) / 200.0); };
    EXPECT_NEAR(brightest_near(graph, 15, 50) & 0xFF, expected_red(2), 1.5);
    // Distance 505 falls between samples 50 and 51 (velocities 100 and 102), so segment 51
    // averages 101 and red is 255 * (0.4 + 0.6 * 101 / 200), about 179.
    EXPECT_NEAR(brightest_near(graph, 505, 50) & 0xFF, expected_red(51), 1.5);
    EXPECT_NEAR(brightest_near(graph, 995, 50) & 0xFF, expected_red(100), 1.5);
    EXPECT_EQ(brightest_near(graph, 505, 50) & 0xFFFF00, 0u);

    // A missing channel, an empty range and a missing maximum each leave the trace plain red.
    for (const char* unshaded : {"ZVALUE=(no such channel,0,200)", "ZVALUE=(velocity,5,5)", "ZVALUE=(velocity,0)"}) {
        draw("distance", "throttle", 0, 1000, 0, 100, unshaded);
        EXPECT_EQ(brightest_near(graph, 505, 50), red) << unshaded;
    }
}

TEST_F(TraceTest, ShadingReachesFullColourAtTheMaximumAndStopsAt40Percent)
{
    draw("distance", "throttle", 0, 1000, 0, 100, "ZVALUE=(velocity,50,100)");
    // Distance 105 has velocity near 21, below 50; distance 905 has velocity near 181, above 100.
    EXPECT_EQ(brightest_near(graph, 105, 50), scale_colour(red, 0.4));  // below the minimum
    EXPECT_EQ(brightest_near(graph, 905, 50), red);                     // above the maximum
}

TEST_F(TraceTest, ChannelTheBlockLacksDrawsNothing)
{
    draw("no such x", "velocity", 0, 1000, 0, 200);
    EXPECT_EQ(graph.count_in_column(500, red), 0);
    draw("distance", "no such y", 0, 1000, 0, 200);
    // Neither a missing x channel nor a missing y channel may leave a red pixel in the checked
    // column or row.
    EXPECT_EQ(graph.count_in_row(100, red), 0);
}

TEST(TraceGapTest, SamplesFarOffTheAxisAreLeftOutWithTheirSegments)
{
    GraphTestPanel graph{400, 200};
    // "gapx" follows distance but for one sample at 150000.
    SmallOuting outing(graph.store, {"gapx"},
                       [](int i) { return std::vector<float>{i == 50 ? 150000.0f : 10.0f * i}; });
    graph.set_graph("gapx", "velocity", 0, 1000, 0, 200);
    graph.draw_frame();
    GraphPanel panel = graph.panel();
    draw_trace(panel, graph.zoom, outing.lap, red);
    // Samples 48 and 52 lie at (480, 96) and (520, 104); the off-axis sample 50 and both of its
    // segments are left out, so no line joins samples 49 and 51 either.
    EXPECT_TRUE(graph.colour_near(480, 96, red));
    EXPECT_FALSE(graph.colour_near(500, 100, red));
    EXPECT_TRUE(graph.colour_near(520, 104, red));
}

TEST(TraceGapTest, ValuesThatAreNoNumbersDrawWithoutFailing)
{
    GraphTestPanel graph{400, 200};
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    SmallOuting outing(graph.store, {"odd"}, [&](int i) {
        // Samples cycle through NaN, infinity and -1e30, which are then used as y, as x, as
        // shading channel and as zoom channel.
        return std::vector<float>{i % 3 == 0 ? nan : i % 3 == 1 ? inf : -1e30f};
    });
    for (const char* options : {"", "WIDELINES DOTS", "ZVALUE=(odd,0,1)"}) {
        graph.set_graph("distance", "odd", 0, 1000, 0, 200, options);
        graph.draw_frame();
        GraphPanel panel = graph.panel();
        draw_trace(panel, graph.zoom, outing.lap, red);
        graph.set_graph("odd", "velocity", 0, 1000, 0, 200, options);
        draw_trace(panel, graph.zoom, outing.lap, red);
    }
    graph.zoom = {"odd", 0, 1, 0.5};
    graph.set_graph("distance", "odd", 0, 1000, 0, 200);
    GraphPanel panel = graph.panel();
    draw_trace(panel, graph.zoom, outing.lap, red);
    // The test passes as long as none of the draws above fails.
    SUCCEED();
}

TEST(TraceLengthTest, LapLongerThanTheBuffersIsDrawnWhole)
{
    GraphTestPanel graph{400, 200};
    graph.store.reserve_store_space(40000);
    Rows rows;
    for (int i = 0; i < 9500; ++i)
        rows.push_back({float(i), float(i), 100});
    const int outing = add_outing(graph.store, {"time", "distance", "velocity"}, rows);
    // One lap over all 9500 samples, one metre apart at a constant velocity of 100.
    const int lap = add_lap(graph.store, outing, 0, 9499);
    graph.set_graph("distance", "velocity", 0, 9500, 0, 200);
    graph.draw_frame();
    GraphPanel panel = graph.panel();
    draw_trace(panel, graph.zoom, lap, red);
    // Distance 9400 lies near the end of the lap, so the last samples must still be drawn.
    EXPECT_TRUE(graph.colour_near(9400, 100, red));
}

// ---- statistics ------------------------------------------------------------------------------

TEST(TraceStatisticsTest, LargestValueDecidesTheDecimalsOfTheWholeColumn)
{
    struct Case {
        std::vector<float> values;
        std::vector<std::string> column;
    };
    // Each column is largest, mean, smallest. Worked: 87.345, 12.655 and 2.5 average 34.1667, so
    // the column is 87.35, 34.17, 2.50. 152.3, 100 and 50 average 100.77 and get one decimal.
    // -1500 is the largest in the third case and gets none. In the fourth case -99 is the largest,
    // so -649.5 and -1200 get two decimals.
    const Case cases[] = {
        {{87.345f, 12.655f, 2.5f}, {"87.35", "34.17", "2.50"}},
        {{152.3f, 100.0f, 50.0f}, {"152.3", "100.8", "50.0"}},
        {{-1500.0f, -2000.0f, -2500.0f}, {"-1500", "-2000", "-2500"}},
        {{-99.0f, -1200.0f}, {"-99.00", "-649.50", "-1200.00"}},
    };
    for (const Case& c : cases) {
        TraceStatistics statistics;
        for (float v : c.values)
            statistics.add(v);
        // The false flag asks for the plain three-row column without the delta-time row.
        EXPECT_EQ(statistics_column(statistics, false), c.column);
    }
}

TEST(TraceStatisticsTest, DeltaTimeAddsTheChangeAcrossTheWindowWithTwoDecimals)
{
    TraceStatistics statistics;
    for (float v : {0.25f, 1.5f, -2000.0f, 1.0f})
        statistics.add(v);
    // The largest value, not the largest magnitude, decides.
    EXPECT_EQ(statistics_column(statistics, true), (std::vector<std::string>{"1.50", "-499.31", "-2000.00", "0.75"}));
}

// ---- blocks of a graph -----------------------------------------------------------------------

class GraphRendererTest : public HomeFixture {
protected:
    GraphTable table;
    ZoomWindow zoom;
    TrackMap track_map;
    // Declared after the members it is built from; the tests later change table and zoom and
    // expect the renderer to use the new values.
    GraphRenderer renderer{home, table, zoom, track_map};
    SmallOuting outing{store};

    GraphRendererTest()
    {
        // Both graph panels get the 400 x 200 size that the pixel checks assume.
        for (int g = 0; g < 2; ++g)
            home.controls().graph1[g]->resize(400, 200);
    }

    void set_graph(int g, const std::string& x, const std::string& y, double x_max, double y_max)
    {
        // graph_count is raised to cover g but never lowered, so setting graph 1 keeps graph 0.
        table.graph_count = std::max(table.graph_count, g + 1);
        table.graph_x_channel[g] = x;
        table.graph_y_channel[g] = y;
        table.graph_x_min[g] = 0;
        table.graph_x_max[g] = x_max;
        // The y range is symmetric about zero, so value (0, 0) lies on the zero axes that
        // NotesGraphDrawsItsFrameButNoTraces checks.
        table.graph_y_min[g] = -y_max;
        table.graph_y_max[g] = y_max;
        table.graph_options[g] = "  ";
    }

    // Colour of graph g's panel at value point (x, y).
    Colour colour_at(int g, double x, double y)
    {
        const Canvas& panel = *home.controls().graph1[g];
        // Maps the value point to a pixel through the panel's own scale before reading the pixel.
        return from_qcolor(panel.image().pixelColor(panel.to_pixels(x, y).toPoint()));
    }
    bool colour_near(int g, double x, double y, Colour colour)
    {
        const Canvas& panel = *home.controls().graph1[g];
        const QPoint centre = panel.to_pixels(x, y).toPoint();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (from_qcolor(panel.image().pixelColor(centre + QPoint(dx, dy))) == colour)
                    return true;
        return false;
    }

    // A delta-time series of `lap`: dtime = 0.01 s per metre, its extras pointing at its lap.
    int add_delta_series(int lap)
    {
        Rows rows;
        for (int i = 0; i <= 100; ++i)
            rows.push_back({float(i), 10.0f * i, 0.1f * i});
        const int block = add_series_block(store, block_delta_series, static_cast<int16_t>(lap),
                                           {"time", "distance", "dtime"}, rows);
        // Both slots hold -lap, and the tests expect slot 1 to keep that value rather than receive
        // the lap's colour.
        store.block_extra[block][0] = -lap;
        store.block_extra[block][1] = -lap;
        return block;
    }
};

TEST_F(GraphRendererTest, LapOfColourZeroIsDrawnWhiteAndKeepsWhite)
{
    // Colour 0 is replaced by unset_trace_colour both on screen and in block_extra.
    store.block_extra[outing.lap][1] = 0;
    set_graph(0, "distance", "velocity", 1000, 200);
    renderer.redraw_graph(0);
    EXPECT_TRUE(colour_near(0, 500, 100, unset_trace_colour));
    EXPECT_EQ(store.block_extra[outing.lap][1], double(unset_trace_colour));
}

TEST_F(GraphRendererTest, DeltaTimeSeriesTakeTheirLapsColourAndTheReferenceIsGrey)
{
    const int second_lap = outing.add_shown_lap(store, green);
    const int delta = add_delta_series(second_lap);
    set_graph(0, "distance", "dtime", 1000, 10);
    set_graph(1, "distance", "velocity", 1000, 200);
    renderer.redraw_graphs();
    // The delta-time series is drawn in its lap's green.
    EXPECT_TRUE(colour_near(0, 500, 5, green));
    EXPECT_EQ(store.block_extra[delta][1], -second_lap);  // the parent's colour is not copied

    store.reference_lap = second_lap;
    renderer.redraw_graphs();
    // Once its lap becomes the reference, the series is drawn in reference_trace_colour, while the
    // lap's stored colour stays green.
    EXPECT_TRUE(colour_near(0, 500, 5, reference_trace_colour));
    // Both laps share the same samples; sample 30 at (300, 60) still shows red, so the reference
    // is drawn underneath.
    EXPECT_TRUE(colour_near(1, 300, 60, red));  // the reference lap lies under the other lap
    EXPECT_EQ(store.block_extra[second_lap][1], double(green));
}

TEST_F(GraphRendererTest, ReferenceLapIsDrawnFirstAndOtherLapsInBlockOrder)
{
    const int second_lap = outing.add_shown_lap(store, blue);
    set_graph(0, "distance", "velocity", 1000, 200);
    renderer.redraw_graph(0);
    // Both laps have identical points, so whichever block is drawn last decides the colour.
    EXPECT_TRUE(colour_near(0, 500, 100, blue));  // the later block on top

    store.reference_lap = second_lap;
    renderer.redraw_graph(0);
    EXPECT_TRUE(colour_near(0, 500, 100, red));
    // With the blue lap as reference, it is drawn first and red covers it.
    EXPECT_FALSE(colour_near(0, 500, 100, reference_trace_colour));
}

TEST_F(GraphRendererTest, HiddenBlocksAndOutingsDrawNothing)
{
    // The outing block is marked shown in blue but draws nothing, and the hidden lap draws no red.
    store.block_extra[outing.outing][0] = 1;
    store.block_extra[outing.outing][1] = blue;
    store.block_extra[outing.lap][0] = 0;
    const int delta = add_delta_series(outing.lap);  // hidden with its lap
    set_graph(0, "distance", "velocity", 1000, 200);
    renderer.redraw_graph(0);
    EXPECT_FALSE(colour_near(0, 500, 100, red));
    EXPECT_FALSE(colour_near(0, 500, 100, blue));
    // Drawing a series whose lap is hidden, block 0 and a block past block_count must all leave
    // the lap's colour unchanged.
    renderer.draw_item(delta, 0);
    renderer.draw_item(0, 0);
    renderer.draw_item(store.block_count + 1, 0);
    EXPECT_EQ(store.block_extra[outing.lap][1], double(red));
}

TEST_F(GraphRendererTest, EachGraphCountsItsOwnStatisticsColumns)
{
    outing.add_shown_lap(store, blue);
    zoom = {"distance", 200, 400, 300};
    set_graph(0, "distance", "velocity", 1000, 200);
    renderer.redraw_graph(0);
    // Both shown laps cross the window, giving two columns.
    EXPECT_EQ(renderer.scratch().items_drawn, 2);
    renderer.redraw_graph(0);
    // Redrawing gives two again rather than adding up to four.
    EXPECT_EQ(renderer.scratch().items_drawn, 2);
}

TEST_F(GraphRendererTest, NotesGraphDrawsItsFrameButNoTraces)
{
    set_graph(0, "distance", "NOTE=notes.txt", 1000, 200);
    table.graph_y_channel[0] = "NOTE=notes.txt";
    renderer.redraw_graph(0);
    // The frame is still drawn for a notes graph, so its zero axes show at value (0, 0) while no
    // trace does.
    EXPECT_EQ(colour_at(0, 0, 0), frame_colour);  // the zero axes
    EXPECT_FALSE(colour_near(0, 500, 100, red));
}

}  // namespace
}  // namespace lapscope
