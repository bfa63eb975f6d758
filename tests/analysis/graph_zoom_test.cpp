/*
 * Drives GraphZoom's mouse and key handlers directly against a real layout loader and renderer
 * over a hand-built store, and reads the results from the shared GraphTable ranges, the ZoomWindow
 * fields and the panels' pixels. A left drag on a distance graph leaves a pending window that
 * Enter applies, padded, to the graphs of that channel. Clicks recentre, right releases widen, and
 * a box on the track map zooms the map and offers the lap distance inside it. Qt key mapping, the
 * XOR selection band and the middle-button single-graph view are covered too.
 */
#include "lapscope/analysis/graph_zoom.h"

#include <QImage>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lapscope/analysis/graph_frame.h"
#include "lapscope/analysis/graph_renderer.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/layout_loader.h"
#include "lapscope/data/track_map/track_map.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/key_codes.h"
#include "support/hand_built_store.h"
#include "support/home_fixture.h"
#include "support/message_boxes.h"

namespace lapscope {
namespace {

// The band test expects band pixels to be the earlier pixels XORed with this colour, so drawing
// the same strip twice restores them.
constexpr Colour band_colour = rgb(0, 0, 34);

// Builds one graph entry of the layout text: a CRLF, the quoted x and y channels with an empty
// third field, then the range line and the box line as given, each ended by CRLF.
std::string graph_lines(const std::string& x, const std::string& y, const std::string& ranges, const std::string& box)
{
    return "\r\n\"" + x + "\",\"" + y + "\",\"\"\r\n" + ranges + "\r\n" + box + "\r\n";
}

// Graphs 0 and 1 over distance, 2 a track map, 3 an x-y graph of speed and throttle, 4 a
// summary panel; one shown lap of 101 samples 10 m apart, x from -500 to 500 along z = 0.
// After the layout load: distance -100..1100, map x -700..700 and z -200..200.
class GraphZoomTest : public HomeFixture {
protected:
    GraphTable table;
    ZoomWindow zoom;
    TrackMap track_map;
    // Members are built in declaration order, so table, zoom and track_map already exist when the
    // loader, renderer and graph_zoom are constructed with them.
    LayoutLoader loader{home, table};
    GraphRenderer renderer{home, table, zoom, track_map};
    GraphZoom graph_zoom{home, table, zoom, loader, renderer};
    std::string layout_file;

    GraphZoomTest() : HomeFixture("Test")
    {
        home.resize(1600, 1000);
        store.reserve_store_space(20000);
        Rows rows;
        // Sample i sits at distance 10i and x = 10i - 500; the map box x -300..-100 therefore
        // holds samples 20 to 40, which are distances 200 to 400.
        for (int i = 0; i <= 100; ++i)
            rows.push_back({float(i), 10.0f * i, 2.0f * i, 0.5f * i, 10.0f * i - 500, 0});
        const int outing = add_outing(store, {"time", "distance", "velocity", "throttle", "x", "z"}, rows);
        const int lap = add_lap(store, outing, 0, 100);
        store.block_extra[lap][0] = 1;
        store.block_extra[lap][1] = rgb(255, 0, 0);

        // Routes the loader's frame requests and home's load and redraw requests, so that loading
        // a layout draws each graph's frame.
        QObject::connect(&loader, &LayoutLoader::draw_graph_frame_requested,
                         [this](int g) { renderer.draw_graph_frame(g); });
        QObject::connect(&home, &Home::load_layout_requested, &loader, &LayoutLoader::load_layout);
        QObject::connect(&home, &Home::redraw_graphs_requested, [this] { renderer.redraw_graphs(); });
        layout_file = program_folder
                          .write("layouts/zoom.lay",
                                 "zoom\r\ntest layout\r\n5\r\n" +
                                     graph_lines("distance", "velocity", "0,1000,0,200,#FALSE#", "0,0.5,0,0.5") +
                                     graph_lines("distance", "throttle", "0,1000,0,100,#FALSE#", "0.5,1,0,0.5") +
                                     graph_lines("x", "z", "0,1,0,1,#TRUE#", "0,0.5,0.5,1") +
                                     graph_lines("velocity", "throttle", "0,200,0,100,#FALSE#", "0.5,0.75,0.5,1") +
                                     graph_lines("SUMMARY", "velocity", "0,1,0,1,#FALSE#", "0.75,1,0.5,1"))
                          .string();
        // The load comes before the redraw, so every panel holds a drawn image with the padded
        // ranges before a test reads pixels or ranges.
        loader.load_layout(layout_file);
        renderer.redraw_graphs();
    }

    Canvas& panel(int g) { return *home.controls().graph1[g]; }
    // This is the x span in graph units, made positive whichever way the scale runs; tests size
    // their below-threshold drags from it.
    double extent(int g) { return std::abs(panel(g).scale_width()); }

    // The midpoint move makes the band be drawn and redrawn as in a real drag before mouse_up acts
    // on the end point.
    void drag(int g, double x0, double y0, double x1, double y1)
    {
        graph_zoom.mouse_down(g, mouse_left, x0, y0);
        graph_zoom.mouse_move(g, mouse_left, (x0 + x1) / 2, (y0 + y1) / 2);
        graph_zoom.mouse_move(g, mouse_left, x1, y1);
        graph_zoom.mouse_up(g, mouse_left, x1, y1);
    }
    void click(int g, double x, double y, int button = mouse_left)
    {
        graph_zoom.mouse_down(g, button, x, y);
        graph_zoom.mouse_up(g, button, x, y);
    }

    // Writes the table directly and redraws graph g alone, so its panel's scale follows the new
    // range while other graphs of the channel keep theirs.
    void set_x_range(int g, double from, double to)
    {
        table.graph_x_min[g] = from;
        table.graph_x_max[g] = to;
        renderer.redraw_graph(g);
    }
    std::pair<double, double> x_range(int g) const { return {table.graph_x_min[g], table.graph_x_max[g]}; }
    std::pair<double, double> y_range(int g) const { return {table.graph_y_min[g], table.graph_y_max[g]}; }

    // Counts exact colour matches; the window tests read more than 1000 as a shown box and 0 as
    // none.
    int pixels_of(int g, Colour colour)
    {
        const QImage& image = panel(g).image();
        int count = 0;
        for (int row = 0; row < image.height(); ++row)
            for (int column = 0; column < image.width(); ++column)
                count += from_qcolor(image.pixelColor(column, row)) == colour;
        return count;
    }
};

using Range = std::pair<double, double>;

// ---- time and distance graphs ----------------------------------------------------------------

TEST_F(GraphZoomTest, DragOnDistanceGraphOffersWindowOnEveryGraphOfThatChannel)
{
    EXPECT_EQ(pixels_of(1, zoom_window_fill), 0);
    drag(0, 200, 50, 400, 50);
    EXPECT_EQ(zoom.zoom_channel, "distance");
    EXPECT_EQ(zoom.zoom_from, 200);
    EXPECT_EQ(zoom.zoom_to, 400);
    EXPECT_EQ(zoom.zoom_centre, 300);
    // The ranges wait for Enter; the window shows as a box on both distance graphs.
    EXPECT_EQ(x_range(0), Range(-100, 1100));
    EXPECT_EQ(x_range(1), Range(-100, 1100));
    EXPECT_GT(pixels_of(0, zoom_window_fill), 1000);
    EXPECT_GT(pixels_of(1, zoom_window_fill), 1000);
    // Graph 3 plots velocity on x, so the distance window is not drawn on it.
    EXPECT_EQ(pixels_of(3, zoom_window_fill), 0);

    // A drag from right to left gives the same window.
    drag(1, 700, 10, 500, 90);
    EXPECT_EQ(zoom.zoom_from, 500);
    EXPECT_EQ(zoom.zoom_to, 700);
}

TEST_F(GraphZoomTest, EnterAppliesTheWindowToEveryGraphOfItsChannelWhicheverPanelHasTheKey)
{
    // A window may lie beyond the data. Enter pads it by a tenth of its width on each side:
    // 1200..1400 is 200 wide, so it becomes 1180..1420.
    drag(0, 1200, 50, 1400, 50);
    graph_zoom.key_up(2, key_enter);  // on the track map
    EXPECT_EQ(x_range(0), Range(1180, 1420));
    EXPECT_EQ(x_range(1), Range(1180, 1420));
    EXPECT_EQ(x_range(2), Range(-700, 700));
    EXPECT_EQ(y_range(0), Range(0, 200));
    EXPECT_EQ(zoom.zoom_channel, "");
    EXPECT_EQ(pixels_of(1, zoom_window_fill), 0);

    // No window pending: nothing changes.
    set_x_range(1, 0, 500);
    // With no window pending, Enter leaves both ranges alone, even though graph 1 now differs from
    // graph 0.
    graph_zoom.key_up(0, key_enter);
    EXPECT_EQ(x_range(0), Range(1180, 1420));
    EXPECT_EQ(x_range(1), Range(0, 500));
}

TEST_F(GraphZoomTest, RightReleaseWidensAndCopiesTheRangeToTheSameChannel)
{
    // Right release widens 1.5 times about the centre: half range 2500 becomes 3750, giving
    // -1250..6250, which also goes to graph 1 but not to graph 3 or any y range.
    set_x_range(0, 0, 5000);
    click(0, 2500, 100, mouse_right);
    EXPECT_EQ(x_range(0), Range(-1250, 6250));
    EXPECT_EQ(x_range(1), Range(-1250, 6250));
    EXPECT_EQ(y_range(0), Range(0, 200));
    EXPECT_EQ(y_range(1), Range(0, 100));
    EXPECT_EQ(x_range(3), Range(0, 200));

    // From a half range of 7000 on nothing widens, but the range is still copied.
    set_x_range(0, 0, 14000);
    click(0, 100, 100, mouse_right);
    EXPECT_EQ(x_range(0), Range(0, 14000));
    EXPECT_EQ(x_range(1), Range(0, 14000));
    EXPECT_EQ(zoom.zoom_channel, "");
}

TEST_F(GraphZoomTest, ClickRecentresEveryGraphOfTheChannelAndKeepsThePendingWindow)
{
    drag(0, 200, 50, 400, 50);
    set_x_range(0, 1000, 2000);
    // A left click keeps the width of 1000 and centres it on the click: 1800 ± 500 gives
    // 1300..2300 on both distance graphs, and the pending 200..400 window stays.
    click(0, 1800, 100);
    EXPECT_EQ(x_range(0), Range(1300, 2300));
    EXPECT_EQ(x_range(1), Range(1300, 2300));
    EXPECT_EQ(x_range(2), Range(-700, 700));
    EXPECT_EQ(x_range(3), Range(0, 200));
    EXPECT_EQ(zoom.zoom_channel, "distance");
    EXPECT_EQ(zoom.zoom_from, 200);

    // A drag over less than 0.5 % of the panel's x extent is a click too.
    zoom = {};
    // Graph 0 now spans 1000, so the drag covers 4 units, under the 5 that 0.5 % allows; it
    // recentres on the drag's midpoint.
    const double narrow = 0.004 * extent(0);
    drag(0, 1500, 50, 1500 + narrow, 50);
    EXPECT_EQ(zoom.zoom_channel, "");
    EXPECT_DOUBLE_EQ(table.graph_x_min[1], 1500 + narrow / 2 - 500);
    EXPECT_DOUBLE_EQ(table.graph_x_max[1], 1500 + narrow / 2 + 500);
}

// ---- keys ------------------------------------------------------------------------------------

TEST_F(GraphZoomTest, ArrowsMoveTheWindowByAQuarterOfItsWidth)
{
    drag(0, 200, 50, 400, 50);
    // Each arrow moves the window a quarter of its width of 200, which is 50: 200..400 becomes
    // 250..450, then two lefts give 150..350, which Enter pads to 130..370.
    graph_zoom.key_up(0, key_right);
    EXPECT_EQ(zoom.zoom_from, 250);
    EXPECT_EQ(zoom.zoom_to, 450);
    EXPECT_EQ(zoom.zoom_centre, 350);
    graph_zoom.key_up(0, key_left);
    graph_zoom.key_up(0, key_left);
    EXPECT_EQ(zoom.zoom_from, 150);
    EXPECT_EQ(zoom.zoom_to, 350);
    EXPECT_EQ(zoom.zoom_centre, 250);
    graph_zoom.key_up(0, key_enter);
    EXPECT_EQ(x_range(1), Range(130, 370));

    // Without a window the stored values still move and no range changes.
    graph_zoom.key_up(0, key_right);
    EXPECT_EQ(zoom.zoom_channel, "");
    EXPECT_EQ(zoom.zoom_from, 200);
    EXPECT_EQ(x_range(1), Range(130, 370));
}

TEST_F(GraphZoomTest, BackspaceDropsTheWindowAndSpaceUndoesEveryZoom)
{
    drag(0, 200, 50, 400, 50);
    ASSERT_GT(pixels_of(1, zoom_window_fill), 1000);
    graph_zoom.key_up(0, key_backspace);
    EXPECT_EQ(zoom.zoom_channel, "");
    EXPECT_EQ(pixels_of(1, zoom_window_fill), 0);
    EXPECT_EQ(x_range(0), Range(-100, 1100));

    drag(0, 200, 50, 400, 50);
    graph_zoom.key_up(0, key_enter);
    // The map box makes a new window after Enter applied the first, so Space has both a zoomed
    // range and a pending window to undo.
    drag(2, -300, -50, -100, 50);
    ASSERT_EQ(x_range(0), Range(180, 420));
    ASSERT_EQ(zoom.zoom_channel, "distance");
    graph_zoom.key_up(3, key_space);
    EXPECT_EQ(zoom.zoom_channel, "");
    EXPECT_EQ(x_range(0), Range(-100, 1100));
    EXPECT_EQ(x_range(2), Range(-700, 700));
    EXPECT_EQ(loader.current_layout_file(), layout_file);

    // Other keys do nothing.
    set_x_range(0, 0, 10);
    graph_zoom.key_up(0, key_none);
    EXPECT_EQ(x_range(0), Range(0, 10));
}

// Return and Enter both map to key_enter; unhandled keys such as Up and A map to key_none.
TEST(KeyCodes, QtKeysBecomeTheCodesOfTheGraphPanels)
{
    // clang-format off
    const std::pair<int, int> cases[] = {
        {Qt::Key_Return, key_enter}, {Qt::Key_Enter, key_enter},         {Qt::Key_Left, key_left},
        {Qt::Key_Right, key_right},  {Qt::Key_Backspace, key_backspace}, {Qt::Key_Space, key_space},
        {Qt::Key_Up, key_none},      {Qt::Key_A, key_none},
    };
    // clang-format on
    for (auto [qt_key, code] : cases)
        EXPECT_EQ(key_code_from_qt(qt_key), code) << qt_key;
}

TEST_F(GraphZoomTest, PanelSignalsReachTheHandlers)
{
    // Once the panels are wired, events on panel 1 reach graph_zoom, and the window applied on the
    // shared channel puts 180..420 on graph 0.
    connect_graph_panels(home.controls(), graph_zoom);
    emit panel(1).mouse_pressed(mouse_left, 200, 50);
    emit panel(1).mouse_moved(mouse_left, 400, 50);
    emit panel(1).mouse_released(mouse_left, 400, 50);
    emit panel(1).key_released(Qt::Key_Return);
    EXPECT_EQ(x_range(0), Range(180, 420));
}

// ---- selection band --------------------------------------------------------------------------

TEST_F(GraphZoomTest, BandIsAnInvertedStripThatItsSecondDrawingRemoves)
{
    // The copy is needed because image() gives the panel's live image, which the band then
    // changes.
    const QImage before = panel(0).image().copy();
    graph_zoom.mouse_down(0, mouse_left, 200, 50);
    EXPECT_EQ(panel(0).image(), before);  // a press draws nothing
    // The band first spans 200..600 and then shrinks to 200..400, so the second move has to undo
    // the first strip.
    graph_zoom.mouse_move(0, mouse_left, 600, 50);
    graph_zoom.mouse_move(0, mouse_left, 400, 120);
    const QImage& band = panel(0).image();

    // Over the graph's whole height from 200 to 400, whatever y the pointer had.
    for (double y : {5.0, 100.0, 195.0}) {
        const QPoint inside = panel(0).to_pixels(300, y).toPoint();
        EXPECT_EQ(from_qcolor(band.pixelColor(inside)), from_qcolor(before.pixelColor(inside)) ^ band_colour) << y;
    }
    // What the band uncovered when it shrank is as it was.
    const int left = panel(0).to_pixels(420, 0).toPoint().x();
    const int right = panel(0).to_pixels(600, 0).toPoint().x() + 4;
    for (int column = left; column <= right; ++column)
        for (int row = 0; row < band.height(); ++row)
            ASSERT_EQ(band.pixel(column, row), before.pixel(column, row)) << column << "," << row;
}

TEST_F(GraphZoomTest, MovesWithoutThePressOrWithOtherButtonsDrawNoBand)
{
    const QImage before = panel(0).image().copy();
    graph_zoom.mouse_move(0, mouse_left, 600, 50);  // no press on a panel yet
    graph_zoom.mouse_down(0, mouse_left, 200, 50);
    graph_zoom.mouse_move(0, 0, 600, 50);
    graph_zoom.mouse_move(0, mouse_left | mouse_right, 600, 50);
    EXPECT_EQ(panel(0).image(), before);
}

TEST_F(GraphZoomTest, ReleaseOnSummaryPanelDoesNothingAndLeavesItsBand)
{
    // A window is preset to show that releases on the summary panel leave it as it was.
    zoom = {"distance", 1, 2, 1.5};
    graph_zoom.mouse_down(4, mouse_left, 0.2, 0.2);
    graph_zoom.mouse_move(4, mouse_left, 0.8, 0.8);
    const QImage with_band = panel(4).image().copy();
    graph_zoom.mouse_up(4, mouse_left, 0.8, 0.8);
    graph_zoom.mouse_up(4, mouse_right, 0.8, 0.8);
    EXPECT_EQ(panel(4).image(), with_band);
    EXPECT_EQ(zoom.zoom_channel, "distance");
    EXPECT_EQ(zoom.zoom_from, 1);
    EXPECT_EQ(x_range(4), Range(0, 1));
}

// ---- x-y graphs and track maps ---------------------------------------------------------------

TEST_F(GraphZoomTest, MapBoxZoomsTheMapAndOffersTheLapDistanceInside)
{
    // A map box becomes the map's range with no padding, and the distances of the samples inside
    // it become the window: 200..400, centred at 300.
    drag(2, -300, -50, -100, 50);
    EXPECT_EQ(x_range(2), Range(-300, -100));
    EXPECT_EQ(y_range(2), Range(-50, 50));
    EXPECT_EQ(zoom.zoom_channel, "distance");
    EXPECT_EQ(zoom.zoom_from, 200);
    EXPECT_EQ(zoom.zoom_to, 400);
    EXPECT_EQ(zoom.zoom_centre, 300);
    EXPECT_EQ(x_range(0), Range(-100, 1100));
    EXPECT_GT(pixels_of(0, zoom_window_fill), 1000);  // every graph was redrawn

    // A box under 20 units high leaves the map alone and searches what the map shows.
    zoom = {};
    // The box is 4 units wide and 10 high. Being under 20 high, it leaves the map at -300..-100,
    // and the samples shown there give the same window.
    const double wide = 0.02 * extent(2);
    drag(2, -200 - wide / 2, -5, -200 + wide / 2, 5);
    EXPECT_EQ(x_range(2), Range(-300, -100));
    EXPECT_EQ(zoom.zoom_channel, "distance");
    EXPECT_EQ(zoom.zoom_from, 200);
    EXPECT_EQ(zoom.zoom_to, 400);
}

TEST_F(GraphZoomTest, MapBoxRoundAWholeLapOrNoSampleOffersNoWindow)
{
    drag(0, 200, 50, 400, 50);
    // A box round the whole lap still zooms the map, but it offers no window and clears the
    // earlier one, whose fill leaves graph 0.
    drag(2, -600, -50, 600, 50);
    EXPECT_EQ(x_range(2), Range(-600, 600));
    EXPECT_EQ(zoom.zoom_channel, "");
    EXPECT_EQ(pixels_of(0, zoom_window_fill), 0);

    drag(2, -300, 100, -100, 150);  // beside the lap
    EXPECT_EQ(x_range(2), Range(-300, -100));
    EXPECT_EQ(zoom.zoom_channel, "");
}

TEST_F(GraphZoomTest, RightReleaseOnMapWidensBothAxesOfTheMapAlone)
{
    // Both map axes widen 1.5 times: -700..700 becomes -1050..1050 and -200..200 becomes
    // -300..300, while no other graph changes.
    click(2, 0, 0, mouse_right);
    EXPECT_EQ(x_range(2), Range(-1050, 1050));
    EXPECT_EQ(y_range(2), Range(-300, 300));
    EXPECT_EQ(x_range(0), Range(-100, 1100));
    EXPECT_EQ(x_range(3), Range(0, 200));
    EXPECT_EQ(zoom.zoom_channel, "");
}

TEST_F(GraphZoomTest, ClickOnXyGraphRecentresThatGraphAlone)
{
    // The x-y graph keeps both widths and centres them on the click: 150 ± 100 and 80 ± 50.
    click(3, 150, 80);
    EXPECT_EQ(x_range(3), Range(50, 250));
    EXPECT_EQ(y_range(3), Range(30, 130));
    EXPECT_EQ(x_range(0), Range(-100, 1100));
    EXPECT_EQ(x_range(2), Range(-700, 700));
    EXPECT_EQ(zoom.zoom_channel, "");

    // A drag over less than 1.5 % of the x extent is a click; a real one sets both ranges.
    const double narrow = 0.014 * extent(3);
    drag(3, 100, 50, 100 + narrow, 90);
    EXPECT_DOUBLE_EQ(table.graph_x_min[3], 100 + narrow / 2 - 100);
    EXPECT_EQ(y_range(3), Range(20, 120));
    drag(3, 120, 40, 180, 70);
    EXPECT_EQ(x_range(3), Range(120, 180));
    EXPECT_EQ(y_range(3), Range(40, 70));
}

// ---- single-graph view -----------------------------------------------------------------------

TEST_F(GraphZoomTest, MiddleClickSwitchesTheSingleGraphViewOnAndOff)
{
    // A press on the summary panel leaves its selection pending; the middle release after the
    // switch must not move the graph.
    click(4, 0.5, 0.5);
    // A middle press on graph 2 leaves only that graph, which becomes graph 0 with x channel "x".
    graph_zoom.mouse_down(2, mouse_middle, 0, 0);
    EXPECT_TRUE(graph_zoom.single_view());
    ASSERT_EQ(table.graph_count, 1);
    EXPECT_EQ(table.graph_x_channel[0], "x");
    graph_zoom.mouse_up(0, mouse_middle, 0, 0);
    EXPECT_EQ(x_range(0), Range(-700, 700));
    EXPECT_EQ(y_range(0), Range(-200, 200));

    // A second middle click restores the five graphs from a scratch layout that becomes the
    // current layout file.
    click(0, 0, 0, mouse_middle);
    EXPECT_FALSE(graph_zoom.single_view());
    EXPECT_EQ(table.graph_count, 5);
    EXPECT_EQ(table.graph_x_channel[2], "x");
    EXPECT_TRUE(loader.current_layout_file().ends_with("_revert_layout.ini"));
}

// Something that cannot be replaced by a file stands where the view's scratch layout goes, as
// in a program folder its user cannot write: each middle click says so and keeps every panel.
TEST_F(GraphZoomTest, ASingleGraphViewThatCannotBeWrittenSaysSoAndKeepsThePanels)
{
    const std::filesystem::path blocked = program_folder.path() / "layouts" / "_revert_layout.ini";
    std::filesystem::create_directories(blocked / "inside");
    // Two presses show that a failed write does not change the second attempt: each gives exactly
    // one box naming the path.
    for (int click_number = 1; click_number <= 2; ++click_number) {
        SCOPED_TRACE(click_number);
        const std::vector<std::string> boxes = message_boxes_during([&] {
            graph_zoom.mouse_down(2, mouse_middle, 0, 0);
        });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_THAT(boxes[0], testing::HasSubstr("cannot be written:\r\n" + blocked.string() + "\r\n"));
        EXPECT_FALSE(graph_zoom.single_view());
        EXPECT_EQ(table.graph_count, 5);
        EXPECT_EQ(loader.current_layout_file(), layout_file);
        for (int g = 0; g < 5; ++g)
            EXPECT_TRUE(panel(g).isVisibleTo(&home)) << g;
    }
    EXPECT_THAT(program_folder.read("debug.log"), testing::HasSubstr(blocked.string() + " could not be written"));
}

}  // namespace
}  // namespace lapscope
