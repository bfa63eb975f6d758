/*
 * Tests the timing table drawn on the home window's timing canvas. The fixture fills the store
 * with outings and red-traced laps and calls refresh_timing_window. It then reads the tooltip
 * region registry (texts and twips rectangles) and the canvas pixels, which to_pixels maps from
 * twips. Mouse moves and clicks go straight to the TimingWindow, and its signals are counted:
 * LapInfo requests with the current lap at that moment, and graph redraws. Hovering a lap also
 * drives the LapOptions pop-up, whose position, colour and visibility are checked against the
 * hovered cell.
 */
#include "lapscope/analysis/timing_window.h"

#include <QApplication>
#include <QExposeEvent>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

#include "lapscope/analysis/home.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "lapscope/data/text/lap_time_text.h"
#include "lapscope/data/track_map/track_map.h"
#include "lapscope/laps/lap_options.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"
#include "support/hand_built_store.h"
#include "support/home_fixture.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace lapscope {
namespace {

// Every lap from add_timed_lap stores this as its trace colour, and tests look for it in the box
// left of the lap cell.
const Colour lap_red = rgb(192, 0, 0);
const std::string outing_text = "DRIVER=Robin Hale VEH=Formula NTID=00-11-22 DSID=7";

// Columns are compared by centre, because a cell's left edge depends on the width of its printed
// text.
double centre_x(const RegionRect& rect)
{
    return (rect.left + rect.right) / 2;
}

class TimingWindowTest : public HomeFixture {
protected:
    TrackMap track_map;
    // It must be declared before timing, which takes it by reference, since members are built in
    // declaration order.
    LapOptions lap_options{LapWindowServices{home.data_context(), track_map}, &home};
    std::vector<int> lap_info_shown_for;  // current_lap at each showing of LapInfo
    int graph_redraws = 0;
    TimingWindow timing{home, lap_options};
    // The timing window's drawing surface; every coordinate passed to the timing window is in
    // twips.
    Canvas& canvas = *home.controls().timing_window;

    TimingWindowTest()
    {
        QObject::connect(&timing, &TimingWindow::show_lap_info_requested,
                         [this] { lap_info_shown_for.push_back(store.current_lap); });
        QObject::connect(&timing, &TimingWindow::redraw_graphs_requested, [this] { ++graph_redraws; });
        // 75000 x 6000 twips: room for 80 lap columns and 18 rows.
        canvas.resize(5000, 400);
        // Each test starts from an empty store, whatever the fixture put there.
        store.clear_all_data();
    }

    int add_outing_row(const std::string& text = outing_text)
    {
        const int outing = add_outing(store, {"time"}, {{0}});
        // Driver cells quote this description only up to where "NTID" begins.
        store.block_desc[outing] = text;
        return outing;
    }

    // A lap of `outing` shown in red, numbered after the outing's laps so far.
    int add_timed_lap(int outing, float seconds, const std::string& text = "LAPTIME=x OFFTRACK=NONE")
    {
        // The value passed to add_lap is 2 for the outing's first lap and one more for each lap
        // block already under that outing (the bool adds 0 or 1).
        int number = 2;
        for (int block = 1; block <= store.block_count; ++block)
            number += store.block_parent[block] == outing && store.block_type[block] == block_lap;
        const int lap = add_lap(store, outing, 0, seconds, static_cast<float>(number));
        store.block_desc[lap] = text;
        // A 1 in slot 0 marks the lap's trace as shown, which clicks toggle; slot 1 holds its
        // trace colour.
        store.block_extra[lap][0] = 1;
        store.block_extra[lap][1] = lap_red;
        return lap;
    }

    std::optional<RegionRect> region(const std::string& text) const
    {
        // Returns the first registered region with exactly this text; nullopt means the cell has
        // no region.
        for (const TooltipRegion& r : timing.regions().regions())
            if (r.text == text)
                return r.rect;
        return std::nullopt;
    }

    // Text of the "Fastest Lap" cell of the row at `top`; empty when it has none.
    std::string fastest_region_text(double top = 600) const
    {
        for (const TooltipRegion& r : timing.regions().regions())
            if (r.rect.top == top && r.text.ends_with(" (fastest lap)"))
                return r.text;
        return {};
    }

    // Regions of the row at `top`, left to right by centre.
    std::vector<TooltipRegion> row(double top) const
    {
        std::vector<TooltipRegion> found;
        for (const TooltipRegion& r : timing.regions().regions())
            if (r.rect.top == top)
                found.push_back(r);
        // Sorts by the rectangle's centre through a projection, leaving the regions themselves
        // uncompared.
        std::ranges::sort(found, {}, [](const TooltipRegion& r) { return centre_x(r.rect); });
        return found;
    }

    // Whether `colour` is painted within `radius` pixels of the twips point.
    bool painted_near(double x, double y, Colour colour, int radius = 2) const
    {
        // The point is rounded to a pixel, and a square of (2 radius + 1) pixels on each side is
        // searched to absorb rounding. valid() skips pixels that fall off the image.
        const QPoint at = canvas.to_pixels(x, y).toPoint();
        for (int dx = -radius; dx <= radius; ++dx)
            for (int dy = -radius; dy <= radius; ++dy)
                if (canvas.image().valid(at.x() + dx, at.y() + dy) &&
                    from_qcolor(canvas.image().pixelColor(at.x() + dx, at.y() + dy)) == colour)
                    return true;
        return false;
    }

    // Points at the middle of the cell, as a hover would.
    void move_to(const RegionRect& cell) { timing.mouse_move(0, centre_x(cell), (cell.top + cell.bottom) / 2); }
};

TEST_F(TimingWindowTest, WithoutDataShowsTitleHeadingsRuleAndFrameAndNothingToClick)
{
    timing.refresh_timing_window(false);

    // The title is the only region at top 100, and the headings are at top 300.
    const std::vector<TooltipRegion> title = row(100);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].rect.left, 700);
    const std::vector<TooltipRegion> headings = row(300);
    ASSERT_EQ(headings.size(), 71u);  // "Fastest Lap" and laps 1 to 70
    EXPECT_NEAR(centre_x(headings.front().rect), 4500, 1e-6);
    for (int k = 1; k <= 70; ++k)
        EXPECT_NEAR(centre_x(headings[k].rect), 6000 + 850 * (k - 1), 1e-6);
    for (const TooltipRegion& r : timing.regions().regions())
        EXPECT_EQ(r.text, "");

    // The rule lies one heading height below the heading row's top.
    const double rule_y = 300 + (headings[1].rect.bottom - headings[1].rect.top);
    EXPECT_TRUE(painted_near(40000, rule_y, rgb(136, 136, 136)));
    // Both corner pixels carry the frame colour, and the middle pixel carries the black
    // background.
    EXPECT_EQ(from_qcolor(canvas.image().pixelColor(0, 0)), rgb(0, 100, 200));
    EXPECT_EQ(from_qcolor(canvas.image().pixelColor(4999, 399)), rgb(0, 100, 200));
    EXPECT_EQ(from_qcolor(canvas.image().pixelColor(2500, 300)), rgb(0, 0, 0));
}

TEST_F(TimingWindowTest, RegistryHoldsDriverLapAndFastestLapCells)
{
    const int outing = add_outing_row();
    const int first = add_timed_lap(outing, 92.5f, "LAPTIME=1.32.500 OFFTRACK=NONE");
    const int second = add_timed_lap(outing, 90.25f, "LAPTIME=1.30.250 OFFTRACK=NONE");
    const int third = add_timed_lap(outing, 91.0f, "LAPTIME=1.31.000 OFFTRACK=NONE");

    timing.refresh_timing_window(false);

    const std::vector<TooltipRegion> cells = row(600);
    ASSERT_EQ(cells.size(), 6u);  // number, driver, fastest lap, three laps
    EXPECT_EQ(cells[0].text, "");
    EXPECT_EQ(cells[0].rect.left, 300);
    EXPECT_EQ(cells[1].text, " TOOLTIP=DRIVER=Robin Hale VEH=Formula ");
    EXPECT_EQ(cells[1].rect.left, 700);
    // The fastest is the second lap (90.25 s), yet the tooltip reads 1.31.000, the time printed
    // last in the row.
    EXPECT_EQ(cells[2].text, "lap=" + std::to_string(second) + " TOOLTIP=1.31.000 (fastest lap)");
    EXPECT_NEAR(centre_x(cells[2].rect), 4500, 1e-6);
    const int laps[] = {first, second, third};
    for (int j = 0; j < 3; ++j) {
        // A lap cell's text is "lap=" and the block number, three spaces, "TOOLTIP=" and the lap's
        // description.
        EXPECT_EQ(cells[3 + j].text, "lap=" + std::to_string(laps[j]) + "   TOOLTIP=" + store.block_desc[laps[j]]);
        EXPECT_NEAR(centre_x(cells[3 + j].rect), 6000 + 850 * j, 1e-6);
        // A bottom below 600 shows the cell has a nonzero height.
        EXPECT_GT(cells[3 + j].rect.bottom, 600);
    }
    EXPECT_TRUE(painted_near(4500, 650, rgb(255, 0, 255), 4));  // the fastest lap in magenta
}

TEST_F(TimingWindowTest, LapTimesOutOfRangePrintDashOrPitAndLoseTheirRegion)
{
    struct Case {
        float seconds;
        std::string printed;
        bool has_region;
        double shown_after;
    };
    // Above 3600 s the lap prints "-", loses its region and is hidden (slot 0 becomes 0). Exactly
    // 3600 s still prints in full. Zero and negative times print "-PIT-" and stay shown.
    const Case cases[] = {
        {3600.5f, "-", false, 0},
        {3600.0f, "60.00.000", true, 1},
        {0.0f, "-PIT-", false, 1},
        {-4.0f, "-PIT-", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        store.clear_all_data();
        const int outing = add_outing_row();
        const int quick = add_timed_lap(outing, 90.0f);
        const int odd = add_timed_lap(outing, c.seconds);

        timing.refresh_timing_window(false);

        // The fastest-lap cell quotes the row's last cell as printed.
        EXPECT_EQ(fastest_region_text(), "lap=" + std::to_string(quick) + " TOOLTIP=" + c.printed + " (fastest lap)");
        EXPECT_EQ(region("lap=" + std::to_string(odd) + "   TOOLTIP=" + store.block_desc[odd]).has_value(),
                  c.has_region);
        EXPECT_EQ(store.block_extra[odd][0], c.shown_after);
        EXPECT_EQ(row(600).back().text.empty(), !c.has_region);  // the cell is still printed
    }
}

TEST_F(TimingWindowTest, FastestLapIsTheEarliestQuickestBelowFiveMinutes)
{
    struct Case {
        std::vector<float> times;
        int fastest;  // index into times; -1 for none
    };
    const Case cases[] = {
        {{95.0f, 90.0f, 90.0f}, 1}, {{300.0f}, -1}, {{299.9f}, 0}, {{0.0f, 400.0f}, -1}, {{}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.times));
        store.clear_all_data();
        const int outing = add_outing_row();
        std::vector<int> laps;
        for (float seconds : c.times)
            laps.push_back(add_timed_lap(outing, seconds));

        timing.refresh_timing_window(false);

        const std::string fastest = fastest_region_text();
        if (c.fastest < 0)
            EXPECT_EQ(fastest, "");
        else
            EXPECT_TRUE(fastest.starts_with("lap=" + std::to_string(laps[size_t(c.fastest)]) + " TOOLTIP=")) << fastest;
    }
}

TEST_F(TimingWindowTest, EightyLapsFillColumnsBeyondTheLastHeading)
{
    const int outing = add_outing_row();
    std::vector<int> laps;
    // Times of 95 to 174 s are all in range, so every lap gets a cell.
    for (int i = 0; i < 80; ++i)
        laps.push_back(add_timed_lap(outing, 95.0f + i));

    timing.refresh_timing_window(false);

    const std::vector<TooltipRegion> headings = row(300);
    EXPECT_EQ(headings.size(), 71u);
    EXPECT_NEAR(centre_x(headings.back().rect), 6000 + 850 * 69, 1e-6);
    for (int j = 71; j <= 80; ++j) {
        const auto cell = region("lap=" + std::to_string(laps[size_t(j - 1)]) +
                                 "   TOOLTIP=" + store.block_desc[laps[size_t(j - 1)]]);
        ASSERT_TRUE(cell) << j;
        // Lap 80 is centred at 6000 + 850 × 79 = 73150 twips, still inside the 75000-twip width.
        EXPECT_NEAR(centre_x(*cell), 6000 + 850 * (j - 1), 1e-6);
    }
}

TEST_F(TimingWindowTest, ReferenceLapShowsInItsOwnRowAndOpensLapInfoFromTheReferenceRow)
{
    const int outing = add_outing_row();
    add_timed_lap(outing, 92.0f);
    const int reference = add_timed_lap(outing, 90.0f, "LAPTIME=1.30.000 OFFTRACK=NONE");
    // The reference lap gets a row of its own at top 600, above every outing.
    store.reference_lap = reference;

    timing.refresh_timing_window(false);

    const std::vector<TooltipRegion> reference_row = row(600);
    ASSERT_EQ(reference_row.size(), 3u);  // "*", driver, time
    EXPECT_EQ(reference_row[0].text, "");
    EXPECT_EQ(reference_row[1].text, "");
    EXPECT_EQ(reference_row[2].text, "REFERENCE LAP");
    EXPECT_NEAR(centre_x(reference_row[2].rect), 4500, 1e-6);
    // The outing row moves one row down; the reference lap's own cell reads "* " and its time.
    EXPECT_EQ(fastest_region_text(900), "lap=" + std::to_string(reference) + " TOOLTIP=* 1.30.000 (fastest lap)");

    // (300, 650) falls on the reference row's "*" cell.
    timing.mouse_down(mouse_left, 300, 650);  // the "*" does nothing
    EXPECT_TRUE(lap_info_shown_for.empty());
    // current_lap is cleared before each try, so the recorded values show that hover and click set
    // it to the reference lap.
    for (int button : {mouse_right, mouse_left}) {
        store.current_lap = 0;
        move_to(reference_row[2].rect);
        timing.mouse_down(button, centre_x(reference_row[2].rect), 610);
    }
    EXPECT_EQ(lap_info_shown_for, (std::vector<int>{reference, reference}));
    // Clicking the reference row opens LapInfo but leaves the lap's trace flag alone.
    EXPECT_EQ(store.block_extra[reference][0], 1);
}

TEST_F(TimingWindowTest, LeftClickOnALapCellTogglesItsTraceAndRedrawsTheGraphs)
{
    const int outing = add_outing_row();
    const int lap = add_timed_lap(outing, 90.0f);
    timing.refresh_timing_window(false);
    const RegionRect cell = *region("lap=" + std::to_string(lap) + "   TOOLTIP=" + store.block_desc[lap]);
    // The trace box is drawn 30 twips left of the cell's left edge, in the lap's colour.
    const double box_left = cell.left - 30;
    const double middle = (cell.top + cell.bottom) / 2;
    EXPECT_TRUE(painted_near(box_left, middle, lap_red, 1));

    // The right button neither toggles the trace nor asks for a redraw.
    timing.mouse_down(mouse_right, centre_x(cell), middle);
    EXPECT_EQ(store.block_extra[lap][0], 1);
    EXPECT_EQ(graph_redraws, 0);

    timing.mouse_down(mouse_left, centre_x(cell), middle);
    EXPECT_EQ(store.block_extra[lap][0], 0);
    EXPECT_EQ(graph_redraws, 1);
    EXPECT_FALSE(painted_near(box_left, middle, lap_red, 1));

    timing.mouse_down(mouse_left, centre_x(cell), middle);
    EXPECT_EQ(store.block_extra[lap][0], 1);
    EXPECT_EQ(graph_redraws, 2);

    // The fastest-lap cell names the same lap.
    timing.mouse_down(mouse_left, 4500, middle);
    EXPECT_EQ(store.block_extra[lap][0], 0);
}

TEST_F(TimingWindowTest, VerdictMarksAndBoxesFollowTheLapText)
{
    const int outing = add_outing_row();
    const int passed = add_timed_lap(outing, 92.0f, "OFFTRACK=PASS");
    const int failed = add_timed_lap(outing, 93.0f, "OFFTRACK=FAILED");
    store.block_extra[failed][0] = 0;  // hidden laps keep their mark
    timing.refresh_timing_window(false);

    const auto pass_cell = region("lap=" + std::to_string(passed) + "   TOOLTIP=OFFTRACK=PASS");
    const auto fail_cell = region("lap=" + std::to_string(failed) + "   TOOLTIP=OFFTRACK=FAILED");
    ASSERT_TRUE(pass_cell && fail_cell);
    // The box's lower edge sits 30 twips below the cell's bottom. A pass mark is painted in green
    // 50 twips left of the box, while a failed lap gets red above the row, at 570.
    const double box_bottom = 600 + (pass_cell->bottom - pass_cell->top) + 30;
    EXPECT_TRUE(painted_near(pass_cell->left - 30 - 50, box_bottom, rgb(0, 255, 0)));
    EXPECT_FALSE(painted_near(fail_cell->left - 30 - 50, box_bottom, rgb(0, 255, 0)));
    EXPECT_TRUE(painted_near(fail_cell->left - 30, 570, rgb(255, 0, 0)));
    // With slot 0 at 0, no trace colour is painted in the failed lap's box.
    EXPECT_FALSE(painted_near(fail_cell->left - 30, (fail_cell->top + fail_cell->bottom) / 2, lap_red, 1));
}

TEST_F(TimingWindowTest, ScrollBarsMoveTheTableAndCellsFarLeftLoseTheirRegions)
{
    const int outing = add_outing_row();
    std::vector<int> laps;
    for (int i = 0; i < 50; ++i)
        laps.push_back(add_timed_lap(outing, 95.0f));
    timing.refresh_timing_window(false);

    home.controls().lap_scroll->setValue(32000);  // 48000 twips to the left, redrawn by the bar

    // Column j lies at 6000 + 850 (j - 1) - 48000: columns up to 46 are left of -3000 twips.
    for (int j = 1; j <= 50; ++j)
        EXPECT_EQ(region("lap=" + std::to_string(laps[size_t(j - 1)]) +
                         "   TOOLTIP=" + store.block_desc[laps[size_t(j - 1)]])
                      .has_value(),
                  j >= 47)
            << j;
    // The driver cell, at left 700, moves to -47300 and loses its region.
    EXPECT_FALSE(region(" TOOLTIP=DRIVER=Robin Hale VEH=Formula "));

    home.controls().lap_scroll->setValue(0);
    home.controls().outing_scroll->setValue(200);  // 300 twips up
    EXPECT_TRUE(region(" TOOLTIP=DRIVER=Robin Hale VEH=Formula "));
    // 600 - 300 = 300.
    EXPECT_EQ(region(" TOOLTIP=DRIVER=Robin Hale VEH=Formula ")->top, 300);
    // The headings scroll too, from top 300 to top 0.
    EXPECT_EQ(row(0).size(), 71u);  // the headings
}

TEST_F(TimingWindowTest, RecalcScrollsToTheLastRowWithinTheBarsRange)
{
    struct Case {
        int outings;
        bool reference;
        int value;
    };
    // needed = (rows + 0.6) * 300 + 600 - 6000 twips, a value of needed / 1.5.
    const Case cases[] = {{0, false, 0}, {17, false, 0}, {30, false, 2520}, {29, true, 2520}, {60, false, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outings);
        store.clear_all_data();
        // Starting at 500 shows that the recalculation resets the bar, whichever way it moves.
        home.controls().outing_scroll->setValue(500);
        for (int i = 0; i < c.outings; ++i)
            add_timed_lap(add_outing_row(), 90.0f);
        // The reference adds one row, so 29 outings plus a reference scroll like 30 outings.
        store.reference_lap = c.reference ? 2 : 0;

        timing.refresh_timing_window(true);

        EXPECT_EQ(home.controls().outing_scroll->value(), c.value);
        const int rows = c.outings + c.reference;
        // For 30 rows at 2520 the last row's top is 600 + 8700 - 3780 = 5520.
        const double last_row = 600 + 300 * (rows - 1) - 1.5 * c.value;
        if (rows > 0 && c.value < 3000) {  // the last row is in view: number, driver, fastest and lap
            EXPECT_EQ(row(last_row).size(), 4u);
        }
    }
}

TEST_F(TimingWindowTest, HoverPlacesAndTintsTheLapPopUpAndHighlightsTheCell)
{
    const int outing = add_outing_row();
    const int lap = add_timed_lap(outing, 90.0f);
    // The lap's trace colour becomes the pop-up's background.
    store.block_extra[lap][1] = rgb(0, 192, 192);
    timing.refresh_timing_window(false);
    const RegionRect cell = *region("lap=" + std::to_string(lap) + "   TOOLTIP=" + store.block_desc[lap]);
    const RegionRect driver = *region(" TOOLTIP=DRIVER=Robin Hale VEH=Formula ");

    move_to(cell);
    EXPECT_EQ(store.current_lap, lap);
    EXPECT_TRUE(lap_options.isVisible());
    EXPECT_EQ(lap_options.background_colour(), rgb(0, 192, 192));
    // The pop-up's corner sits 80% of the way across the cell and 90 twips above its middle,
    // mapped to screen coordinates.
    const QPointF corner = canvas.to_pixels(cell.left + 0.8 * (cell.right - cell.left),
                                            (cell.top + cell.bottom) / 2 - 90);
    EXPECT_EQ(lap_options.pos(), canvas.mapToGlobal(corner).toPoint());
    // A lap cell puts up the pop-up rather than a canvas tooltip.
    EXPECT_EQ(canvas.toolTip(), "");
    EXPECT_EQ(canvas.cursor().shape(), Qt::PointingHandCursor);
    // The hovered cell is highlighted in grey at its left edge.
    EXPECT_TRUE(painted_near(cell.left, (cell.top + cell.bottom) / 2, rgb(150, 150, 150), 1));

    move_to(driver);  // a driver cell shows the outing up to its machine identifiers
    // The tooltip is converted to cp1252 before being compared with the byte string.
    EXPECT_EQ(to_cp1252(canvas.toolTip()), "DRIVER=Robin Hale VEH=Formula ");
    EXPECT_TRUE(lap_options.isVisible());
    EXPECT_FALSE(painted_near(cell.left, (cell.top + cell.bottom) / 2, rgb(150, 150, 150), 1));

    timing.mouse_move(0, 3000, 5000);  // empty space
    EXPECT_EQ(timing.hover_region_text(), "");
    EXPECT_FALSE(lap_options.isVisible());
    EXPECT_EQ(canvas.toolTip(), "");
    EXPECT_EQ(canvas.cursor().shape(), Qt::ArrowCursor);
    // Leaving the table keeps the last hovered lap as current.
    EXPECT_EQ(store.current_lap, lap);
}

// Hiding the pop-up uncovers part of the main window. That part is painted from the canvas's
// picture; a full redraw on the next tick would wipe the highlight of the cell under the pointer.
TEST_F(TimingWindowTest, AHoverHighlightOutlivesThePopUpHiding)
{
    // Connected so that a timer tick's refresh request reaches this timing window.
    QObject::connect(&home, &Home::refresh_timing_window_requested, &timing, &TimingWindow::refresh_timing_window);
    const int outing = add_outing_row();
    const int first = add_timed_lap(outing, 90.0f);
    const int second = add_timed_lap(outing, 91.0f);
    home.show();
    QApplication::processEvents();
    home.timer_tick();  // places the window and redraws what showing it uncovered
    ASSERT_FALSE(home.repaint_pending());
    const auto lap_cell = [&](int lap) {
        return *region("lap=" + std::to_string(lap) + "   TOOLTIP=" + store.block_desc[lap]);
    };

    move_to(lap_cell(first));
    // The pop-up's area in home-window coordinates, taken while it is still showing.
    const QRect covered(home.mapFromGlobal(lap_options.pos()), lap_options.size());
    timing.mouse_move(0, 3000, 5000);  // empty space hides the pop-up
    ASSERT_FALSE(lap_options.isVisible());
    QExposeEvent uncovered{QRegion(covered)};  // what the window system then sends
    QCoreApplication::sendEvent(home.windowHandle(), &uncovered);
    const RegionRect cell = lap_cell(second);
    move_to(cell);
    // A tick after the new hover must not leave a full repaint pending, which would erase the
    // highlight.
    home.timer_tick();

    EXPECT_FALSE(home.repaint_pending());
    EXPECT_TRUE(painted_near(cell.left, (cell.top + cell.bottom) / 2, rgb(150, 150, 150), 1));
}

TEST_F(TimingWindowTest, CellsPrintOnlyInsideTheWindowAndAlignOnX)
{
    timing.set_timing_font(rgb(255, 255, 255), 10, false);
    // Measured after setting the font, so the width matches the font cells print in.
    const double width = canvas.text_width("1.30.000");
    struct Case {
        double x, y;
        int align;
        std::optional<double> left;  // empty: no cell
    };
    // clang-format off
    const Case cases[] = {
        {-3000, 1000, 0, -3000},   {-3000.5, 1000, 0, std::nullopt}, {75000, 1000, 2, 75000 - width},
        {75001, 1000, 0, std::nullopt}, {1000, -200, 1, 1000 - width / 2}, {1000, -201, 0, std::nullopt},
        {1000, 6000, 7, 1000},     {1000, 6001, 0, std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        timing.print_timing_cell("1.30.000", c.x, c.y, c.align, "cell");
        const auto cell = region("cell");
        ASSERT_EQ(cell.has_value(), c.left.has_value());
        if (cell) {
            EXPECT_NEAR(cell->left, *c.left, 1e-6);
            EXPECT_NEAR(cell->right - cell->left, width, 1e-6);
            EXPECT_EQ(cell->top, c.y);
        }
        timing.refresh_timing_window(false);  // empties the registry of the probe
    }
}

TEST_F(TimingWindowTest, TimingFontTakesTheSmallFaceBelowEightPoints)
{
    timing.set_timing_font(rgb(1, 2, 3), 6, true);
    // Size 6 is below eight points, so the small face is chosen; at 8 points the font is Arial and
    // the size is kept.
    EXPECT_EQ(canvas.font_name(), "Liberation Sans");
    EXPECT_EQ(canvas.fore_colour(), rgb(1, 2, 3));
    EXPECT_TRUE(canvas.font_bold());
    timing.set_timing_font(rgb(4, 5, 6), 8, false);
    EXPECT_EQ(canvas.font_name(), "Arial");
    EXPECT_EQ(canvas.font_size(), 8);
    EXPECT_FALSE(canvas.font_bold());
}

TEST_F(TimingWindowTest, RegistryStopsAtItsCapacityWhenTheTableIsFull)
{
    // 15 outings of 70 laps give 1050 lap cells before titles, headings and driver cells, more
    // than the registry holds.
    for (int i = 0; i < 15; ++i) {
        const int outing = add_outing_row();
        for (int lap = 0; lap < 70; ++lap)
            add_timed_lap(outing, 95.0f);
    }
    timing.refresh_timing_window(false);
    // The registry stops at its capacity of 900 regions.
    EXPECT_EQ(timing.regions().tooltip_count(), 900);
}

TEST_F(TimingWindowTest, ShowsAnOutingLoadedFromATelemetryFile)
{
    DemoOutingOptions options;
    // A demo outing with three flying laps is written into the program folder and loaded like any
    // telemetry file.
    options.flying_laps = 3;
    DataContext context = home.data_context();
    load_telemetry_file(context, program_folder.write("telemetry.spt", make_demo_outing(options)));
    ASSERT_GT(store.block_count, 0);

    timing.refresh_timing_window(true);

    std::vector<int> laps;
    int outing = 0;
    int fastest = 0;
    // Starting at 300 s with a strict "less than" keeps the earliest quickest lap under five
    // minutes and skips zero or negative times. This matches the rule tested above.
    float fastest_time = 300;
    for (int block = 1; block <= store.block_count; ++block) {
        if (store.block_type[block] == block_outing)
            outing = block;
        if (store.block_type[block] != block_lap)
            continue;
        laps.push_back(block);
        const float time = store.get_lap_time(store.block_parent[block], static_cast<int>(store.at(block, 0)));
        if (time > 0 && time < fastest_time) {
            fastest_time = time;
            fastest = block;
        }
    }
    ASSERT_GE(laps.size(), 3u);
    ASSERT_NE(fastest, 0);
    const std::string& text = store.block_desc[outing];
    // The driver cell quotes the outing description up to "NTID".
    EXPECT_TRUE(region(" TOOLTIP=" + text.substr(0, text.find("NTID"))));
    for (int lap : laps)
        EXPECT_TRUE(region("lap=" + std::to_string(lap) + "   TOOLTIP=" + store.block_desc[lap])) << lap;
    EXPECT_TRUE(fastest_region_text().starts_with("lap=" + std::to_string(fastest) + " TOOLTIP="))
        << fastest_region_text();
}

}  // namespace
}  // namespace lapscope
