/*
 * Tests the histogram, summary and notes panels by drawing them on a GraphTestPanel canvas and
 * counting pixels of known colours in chosen rectangles. The histogram and summary tests take
 * their data from EightySecondLap, a hand-built lap whose sample counts give exact expected
 * shares. The column-fitting summary tests instead use a demo outing that is loaded once per
 * suite. Pure helpers (band tables, summary row lists, value texts, headings, note colours) are
 * checked directly with table-driven cases. Drawing tests draw the frame first, and several then
 * check that the scale, pen width and font flags are left as the frame set them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "lapscope/analysis/histogram_panel.h"
#include "lapscope/analysis/notes_panel.h"
#include "lapscope/analysis/summary_panel.h"
#include "lapscope/analysis/trace_colour.h"
#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/checks/delta_time.h"
#include "lapscope/data/telemetry/lap_descriptions.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "support/graph_test_panel.h"
#include "support/hand_built_store.h"
#include "support/test_data_context.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace lapscope {
namespace {

// The lap colours used by most drawing tests, matched exactly against canvas pixels.
constexpr Colour red = rgb(255, 0, 0);
constexpr Colour green = rgb(0, 255, 0);
// The colours the summary tests expect for the row labels and for the rule under the headings.
constexpr Colour label_colour = rgb(100, 100, 200);
constexpr Colour rule_colour = rgb(100, 100, 100);

// An 80-second lap sampled every 0.1 s: "gear" is 15 for the first 20 seconds and 45 after,
// "rpm" rises from 0 to 8000; the store also holds a second outing's lap.
struct EightySecondLap {
    // Block numbers of the outing and of its full-length lap, as returned by add_outing and
    // add_shown_lap.
    int outing = 0;
    int lap = 0;

    explicit EightySecondLap(TelemetryStore& store, Colour colour = red)
    {
        store.reserve_store_space(40000);
        Rows rows;
        // Gives 801 rows: time runs 0 to 80 s, distance 0 to 4000, and rpm 0 to 8000. Gear is 15
        // for i 0..200 (201 samples, up to 20.0 s) and 45 for the remaining 600 samples; the
        // histogram expectations rest on these two counts.
        for (int i = 0; i <= 800; ++i)
            rows.push_back({i / 10.0f, i * 5.0f, i <= 200 ? 15.0f : 45.0f, i * 10.0f});
        // The column names follow the order of the values in each row.
        outing = add_outing(store, {"time", "distance", "gear", "rpm"}, rows);
        // The lap spans 0..80 s, so it covers every row of the outing.
        lap = add_shown_lap(store, 0, 80, colour);
    }

    // Adds a lap of this outing over start..end seconds. It marks the lap as shown in
    // block_extra[0] and stores its trace colour in block_extra[1], the same two slots the
    // demo-lap tests set by hand.
    int add_shown_lap(TelemetryStore& store, float start, float end, Colour colour) const
    {
        const int block = add_lap(store, outing, start, end);
        store.block_extra[block][0] = 1;
        store.block_extra[block][1] = colour;
        return block;
    }
};

// Expected texts are written with '.', so each dot is swapped for the user's decimal mark to match
// what the panel formats.
std::string with_user_mark(std::string text)
{
    for (char& c : text)
        if (c == '.')
            c = user_decimal_mark();
    return text;
}

// Counts exact colour matches inside rect, clipped to the image. A rect reaching past an edge
// counts only its inside part, and a blended edge pixel that is not exactly the colour is not
// counted.
int pixels_of(const QImage& image, const QRect& rect, Colour colour)
{
    int count = 0;
    for (int row = std::max(rect.top(), 0); row <= std::min(rect.bottom(), image.height() - 1); ++row)
        for (int column = std::max(rect.left(), 0); column <= std::min(rect.right(), image.width() - 1); ++column)
            count += from_qcolor(image.pixelColor(column, row)) == colour;
    return count;
}

// The panel's value coordinates, to check that a special panel leaves them as the frame set them.
struct Scale {
    double left, top, width, height;
    bool operator==(const Scale&) const = default;
};
// Reads back the canvas's current value coordinates so a test can compare them before and after a
// panel draws.
Scale scale_of(const Canvas& canvas)
{
    return {canvas.scale_left(), canvas.scale_top(), canvas.scale_width(), canvas.scale_height()};
}

// ---- histogram -------------------------------------------------------------------------------

TEST(HistogramBandTable, WidthFromTheRangeOrTheBandsOption)
{
    // Each case gives a value range, the options text, and the band count and width
    // histogram_bands is expected to return.
    struct Case {
        double x_min, x_max;
        const char* options;
        int count;
        double width;
    };
    // Worked cases: 0..300 without options gives 50 bands of 6, and BANDS=10 gives 30 bands of 10.
    // 0..25 gives 49 bands of 0.5, leaving 24.5..25 uncovered. BANDS=0.001 over 300 is capped at
    // max_count. A reversed range, a width of zero or below, a non-number or a NaN range give no
    // bands.
    const Case cases[] = {
        {0, 300, "", 50, 6},
        {0, 300, "BANDS=10", 30, 10},
        {0, 25, "", 49, 0.5},       // the last unit is not covered
        {0, 0.5, "", 0, 0.01},      // shorter than one unit: none
        {0, 300, "BANDS=0", 0, 0},  // no width
        {0, 300, "BANDS=-5", 0, -5},
        {0, 300, "BANDS=abc", 0, 0},
        {0, 300, "BANDS=0.001", HistogramBands::max_count, 0.001},
        {300, 0, "", 0, -6},  // reversed range
        {0, std::numeric_limits<double>::quiet_NaN(), "", 0, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        // The options are padded with a space at each end before they are parsed.
        const HistogramBands bands = histogram_bands(c.x_min, c.x_max, std::string(" ") + c.options + " ");
        SCOPED_TRACE(std::string(c.options) + " over " + std::to_string(c.x_min) + ".." + std::to_string(c.x_max));
        EXPECT_EQ(bands.count, c.count);
        // A NaN width is never equal to itself, so only its band count is checked.
        if (!std::isnan(c.width)) {
            EXPECT_DOUBLE_EQ(bands.width, c.width);
        }
    }
    const HistogramBands short_range = histogram_bands(0, 25, "  ");
    // With 49 bands of 0.5 the last upper edge is 24.5, short of the range's end at 25.
    EXPECT_DOUBLE_EQ(short_range.upper(short_range.count - 1), 24.5);
}

TEST(HistogramBandTable, SampleOnAnUpperEdgeCountsInThatBandOneOnTheFirstLowerEdgeInNone)
{
    // Bands 10 wide over 0..300 are open below and closed above: 0 falls in none, 10 in band 0,
    // 10.001 in band 1, 300 in band 29, and anything past 300, negative, NaN or infinite falls in
    // none.
    const HistogramBands bands = histogram_bands(0, 300, " BANDS=10 ");
    EXPECT_EQ(bands.band_of(0), std::nullopt);
    EXPECT_EQ(bands.band_of(0.001), 0);
    EXPECT_EQ(bands.band_of(10), 0);
    EXPECT_EQ(bands.band_of(10.001), 1);
    EXPECT_EQ(bands.band_of(300), 29);
    EXPECT_EQ(bands.band_of(300.01), std::nullopt);
    EXPECT_EQ(bands.band_of(-5), std::nullopt);
    EXPECT_EQ(bands.band_of(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(bands.band_of(std::numeric_limits<double>::infinity()), std::nullopt);
    // Edges that are not exact in binary still hold every sample in exactly one band.
    const HistogramBands tenths = histogram_bands(0, 3, " BANDS=0.1 ");
    // Over 0..3 in steps of 0.1, each of the first 20 computed upper edges must land in its own
    // band, not the next one.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(tenths.band_of(tenths.upper(i - 1)), i - 1);
}

class HistogramTest : public testing::Test {
protected:
    // A 400 by 200 pixel panel with its own telemetry store.
    GraphTestPanel graph{400, 200};
    // Declared after graph, so graph.store already exists when the lap is built into it.
    EightySecondLap outing{graph.store};

    // Sets the gear histogram over x 0..100 and y 0..y_max, then draws the frame the panel draws
    // on.
    void set(const std::string& options, double y_max = 100)
    {
        graph.set_graph("HISTOGRAM", "gear", 0, 100, 0, y_max, options);
        graph.draw_frame();
    }
    // The band table is rebuilt from the same 0..100 range and the stored options, so it has to
    // match what set() gave the panel.
    std::vector<double> shares(int block)
    {
        GraphPanel panel = graph.panel();
        return histogram_time_shares(panel, block, histogram_bands(0, 100, graph.table.graph_options[0]));
    }
    void draw(int block)
    {
        GraphPanel panel = graph.panel();
        draw_histogram(panel, block);
    }
};

TEST_F(HistogramTest, EverySampleAddsItsShareOfTheLapSoAFullyCoveredLapSumsToAbout100)
{
    set("BANDS=10");
    const std::vector<double> time = shares(outing.lap);
    ASSERT_EQ(time.size(), 10u);
    // One 0.1 s sample is 0.1 / 80 of the lap, which is 0.125 %.
    const double sample = 0.1 * 100 / 80;      // 0.125 % of the lap per sample
    // 201 samples at gear 15 give 25.125 % in band 10..20 (index 1), and 600 samples at gear 45
    // give 75 % in band 40..50 (index 4).
    EXPECT_NEAR(time[1], 201 * sample, 1e-3);  // gear 15: band 10..20
    EXPECT_NEAR(time[4], 600 * sample, 1e-3);  // gear 45: band 40..50
    // The 801 samples add up to 100.125 %, inside the 0.2 tolerance.
    EXPECT_NEAR(std::accumulate(time.begin(), time.end(), 0.0), 100, 0.2);
}

TEST_F(HistogramTest, BlocksWithoutUsableTimesOrValuesAddNothing)
{
    set("BANDS=10");
    // A lap from 30 to 30 s has zero length, so no share can be taken of it.
    const int no_time = outing.add_shown_lap(graph.store, 30, 30, green);  // lap time 0
    // This lap lies beyond the outing's last sample at 80 s, so it selects no rows.
    const int after_the_data = outing.add_shown_lap(graph.store, 500, 600, green);
    const std::vector<double> zeros(10, 0.0);
    EXPECT_EQ(shares(no_time), zeros);
    EXPECT_EQ(shares(after_the_data), zeros);
    EXPECT_EQ(shares(outing.outing), zeros);  // an outing gives no series

    // A channel name that does not exist yields an all-zero table, not a failure.
    graph.set_graph("HISTOGRAM", "no such channel", 0, 100, 0, 100, "BANDS=10");
    EXPECT_EQ(shares(outing.lap), zeros);
}

TEST_F(HistogramTest, CurveThroughTheBandCentresInTheBlockColour)
{
    set("BANDS=10", 80);
    const Scale frame = scale_of(graph.canvas);
    draw(outing.lap);
    // The band heights in percent: 201 * 0.125 = 25.125 and 600 * 0.125 = 75.
    const double low = 201 * 0.125, high = 600 * 0.125;
    EXPECT_TRUE(graph.colour_near(15, low, red));
    EXPECT_TRUE(graph.colour_near(45, high, red));
    // The line from the centre of band 30..40 at (35, 0) to that of band 40..50 at (45, 75) passes
    // through (40, 37.5).
    EXPECT_TRUE(graph.colour_near(40, high / 2, red));  // from the empty band 30..40 up to 40..50
    // Within 2 pixels of (45, 25.125) there must be no red, since the curve passes there at height
    // 75.
    EXPECT_FALSE(graph.colour_near(45, low, red, 2));
    // Pen width and scale must be back to the frame's values after drawing.
    EXPECT_EQ(graph.canvas.draw_width(), 1);
    EXPECT_EQ(scale_of(graph.canvas), frame);
}

TEST_F(HistogramTest, BarsFormAStaircaseFromZeroOpenAtTheRight)
{
    set("BANDS=10 BARS", 80);
    draw(outing.lap);
    const double low = 201 * 0.125;
    // Band 0..10 is empty (its top lies on the panel's bottom edge); band 10..20 rises from it.
    EXPECT_GT(graph.count_in_column(10, red), 40);
    EXPECT_TRUE(graph.colour_near(12, low, red));
    EXPECT_TRUE(graph.colour_near(18, low, red));
    // The edge at x 50 drops from 75 % back to zero.
    EXPECT_GT(graph.count_in_column(50, red), 150);  // down from band 40..50 to the empty ones
    // No red above a bar top: at x 15 the bar is at 25.125, not 40.
    EXPECT_FALSE(graph.colour_near(15, 40, red, 2));
    // Band 90..100 is empty and no closing edge is drawn at the range's end, so column 100 holds
    // no red.
    EXPECT_EQ(graph.count_in_column(100, red), 0);
}

TEST_F(HistogramTest, ReferenceLapIsGreyAndWidelinesWidenThePen)
{
    // The lap being drawn is also the reference lap, so it is expected in reference_trace_colour
    // instead of red.
    graph.store.reference_lap = outing.lap;
    set("BANDS=10 WIDELINES", 80);
    draw(outing.lap);
    EXPECT_TRUE(graph.colour_near(45, 75, reference_trace_colour));
    EXPECT_FALSE(graph.colour_near(45, 75, red, 3));
    // Two pixels wide: the steep rise from band 30..40 to 40..50 covers two pixels of a row.
    const QPoint at = graph.pixel_of(40, 37.5);
    int pixels = 0;
    // Scans 4 pixels either side of that point along the row.
    for (int dx = -4; dx <= 4; ++dx)
        pixels += graph.colour_at(at + QPoint(dx, 0)) == reference_trace_colour;
    EXPECT_GE(pixels, 2);
    // WIDELINES widens the pen only while the histogram draws.
    EXPECT_EQ(graph.canvas.draw_width(), 1);
}

TEST_F(HistogramTest, RangesWithoutBandsDrawNothing)
{
    // Options that yield no bands must leave every pixel as it was.
    for (const char* options : {"BANDS=0", "BANDS=-1", "BANDS=junk"}) {
        set(options);
        const QImage before = graph.canvas.image();
        draw(outing.lap);
        EXPECT_EQ(graph.canvas.image(), before) << options;
    }
    // A range of 0..0.5 is shorter than one default band, so nothing is drawn.
    graph.set_graph("HISTOGRAM", "gear", 0, 0.5, 0, 100);
    const QImage before = graph.canvas.image();
    draw(outing.lap);
    EXPECT_EQ(graph.canvas.image(), before);
}

// ---- summary ---------------------------------------------------------------------------------

TEST(SummaryRowList, ExpressionsAndLabelsFromTheCommaList)
{
    // Items are split at commas and trimmed; "expr=label" is split at the first '=' only. An item
    // without '=' uses its expression as the label, and an empty item stays as an empty row.
    const std::vector<SummaryRow> rows = summary_rows("max[velocity]=Top speed, avg[throttle] ,,a = b = c");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].expression, "max[velocity]");
    EXPECT_EQ(rows[0].label, "Top speed");
    EXPECT_EQ(rows[1].expression, "avg[throttle]");
    EXPECT_EQ(rows[1].label, "avg[throttle]");
    EXPECT_EQ(rows[2].expression, "");  // an empty item is an empty row
    EXPECT_EQ(rows[3].expression, "a");
    EXPECT_EQ(rows[3].label, "b = c");

    // A trailing comma adds a third, empty row.
    EXPECT_EQ(summary_rows("a,b,").size(), 3u);
    std::string many = "c0";
    for (int i = 1; i < 30; ++i)
        many += ",c" + std::to_string(i);
    // Thirty items are cut to max_summary_rows.
    EXPECT_EQ(summary_rows(many).size(), std::size_t(max_summary_rows));
}

TEST(SummaryValueTexts, DecimalsFromTheMagnitudeAndSpeedsInKmh)
{
    // Each case gives an expression, a value, the display_in_mph flag and the expected text. 12.3
    // shows as "12.30", 123.44 as "123.4" and 1234.4 as "1234". A velocity of 100 shows as "160.9"
    // when display_in_mph is 0 and as "100.00" when it is 1. "Velocity" and "engine velocity" are
    // not converted.
    struct Case {
        const char* expression;
        double value;
        double display_in_mph;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"avg[throttle]", 123.44, 0, "123.4"},   {"avg[throttle]", 1234.4, 0, "1234"},
        {"avg[throttle]", 12.3, 0, "12.30"},     {"avg[throttle]", -150.25, 0, "-150.3"},
        {"max[velocity]", 100, 0, "160.9"},      {"max[velocity]", 100, 1, "100.00"},
        {"velocity", 10, 0, "16.09"},            {"max[Velocity]", 100, 0, "100.00"},  // exact name only
        {"max[engine velocity]", 100, 0, "100.00"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(summary_value_text(c.expression, c.value, c.display_in_mph), with_user_mark(c.text)) << c.expression;
}

TEST(SummaryHeadings, OutingNumberAndPositionInTheOuting)
{
    TelemetryStore store;
    store.reserve_store_space(1000);
    // Two rows of time only, 0 and 1 s; each lap spans both.
    const Rows rows{{0.0f}, {1.0f}};
    const int first = add_outing(store, {"time"}, rows);
    const int lap_a = add_lap(store, first, 0, 1);
    const int lap_b = add_lap(store, first, 0, 1);
    const int second = add_outing(store, {"time"}, rows);
    const int lap_c = add_lap(store, second, 0, 1);
    // Headings are o<outing number>/L<lap number within its outing>, so the second outing's first
    // lap restarts at L1.
    EXPECT_EQ(summary_heading(store, lap_a), "o1/L1");
    EXPECT_EQ(summary_heading(store, lap_b), "o1/L2");
    EXPECT_EQ(summary_heading(store, lap_c), "o2/L1");
    store.reference_lap = lap_a;
    // Once lap_a is the reference, its heading becomes "Ref".
    EXPECT_EQ(summary_heading(store, lap_a), "Ref");  // not a second "o1/L1"
}

class SummaryTest : public testing::Test {
protected:
    // A 500 by 250 pixel panel with its own telemetry store.
    GraphTestPanel graph{500, 250};
    EightySecondLap outing{graph.store};
    // w5 is the width of "00000" and h the height of one line, both in the large font. top is the
    // bottom of the panel's titles.
    double w5 = 0, h = 0, top = 0;  // in pixels

    SummaryTest()
    {
        // Three rows; the third names a channel the store does not hold, so it has no value.
        graph.set_graph("SUMMARY", "max[rpm]=Highest,avg[gear],max[nothing]=Missing", 0, 1, 0, 1);
        graph.draw_frame();
        // Measured the way the panel measures them, in pixels.
        Canvas probe;
        probe.resize(10, 10);
        probe.set_font_name(graph.canvas.font_name());
        probe.set_font_size(FontSizes{}.large);
        w5 = probe.text_width("00000");
        h = probe.text_height("0");
        probe.set_scale_mode(ScaleMode::twips);
        top = titles_bottom(probe, graph.table, 0) / twips_per_pixel;
    }
    void draw(int block)
    {
        GraphPanel panel = graph.panel();
        draw_summary(panel, block);
    }
    // The cell of column `column` (from 1) and row `row` (from 1; 0 for the heading), in pixels.
    QRect cell(int column, int row) const
    {
        // Labels take the first 3 * w5 pixels and each column is 1.2 * w5 wide, so column 2 starts
        // at 4.2 * w5. The heading row sits half a line below top, and row r sits 2 * h * r below
        // it.
        const double x = 3 * w5 + (column - 1) * 1.2 * w5;
        const double y = top + (row == 0 ? 0.5 * h : 2 * h * row);
        return QRect(int(x), int(y), int(1.2 * w5), int(h));
    }
};

TEST_F(SummaryTest, FirstLapDrawsTheLabelsAndItsColumnTheSecondTheNextColumn)
{
    const Scale frame = scale_of(graph.canvas);
    const int second = outing.add_shown_lap(graph.store, 10, 20, green);
    draw(outing.lap);
    // items_drawn lives in the shared scratch, so the second draw puts its column one step to the
    // right.
    EXPECT_EQ(graph.scratch.items_drawn, 1);
    const QImage& image = graph.canvas.image();
    // The "Highest" label lies at row 1 (top + 2h) and "Missing" at row 3 (top + 6h), in the first
    // 3 * w5 pixels.
    EXPECT_GT(pixels_of(image, QRect(0, int(top + 2 * h), int(3 * w5), int(h)), label_colour), 5);  // "Highest"
    EXPECT_GT(pixels_of(image, QRect(0, int(top + 6 * h), int(3 * w5), int(h)), label_colour), 5);  // "Missing"
    // The rule lies about 1.4 lines below top and spans more than half the panel width.
    EXPECT_GT(pixels_of(image, QRect(0, int(top + 2 * h * 0.7) - 1, image.width(), 3), rule_colour), image.width() / 2);
    EXPECT_GT(pixels_of(image, cell(1, 0), red), 5);  // heading
    EXPECT_GT(pixels_of(image, cell(1, 1), red), 5);  // 8000
    EXPECT_GT(pixels_of(image, cell(1, 2), red), 5);  // avg gear
    // max[nothing] has no value, so its cell stays empty.
    EXPECT_EQ(pixels_of(image, cell(1, 3), red), 0);  // no values: empty cell
    EXPECT_EQ(scale_of(graph.canvas), frame);
    // The bold flag must be reset after drawing.
    EXPECT_FALSE(graph.canvas.font_bold());

    draw(second);
    EXPECT_EQ(graph.scratch.items_drawn, 2);
    EXPECT_GT(pixels_of(image, cell(2, 1), green), 5);
    // Green appears in column 2 only, not over the first lap's column.
    EXPECT_EQ(pixels_of(image, cell(1, 1), green), 0);
}

TEST_F(SummaryTest, BlockWithoutAnyValueAddsNoColumn)
{
    draw(outing.lap);
    // A lap beyond the outing's rows gives no value for any row, so it is not counted and draws
    // nothing.
    const int empty = outing.add_shown_lap(graph.store, 500, 600, green);  // beyond the outing's rows
    draw(empty);
    EXPECT_EQ(graph.scratch.items_drawn, 1);
    EXPECT_EQ(pixels_of(graph.canvas.image(), graph.canvas.image().rect(), green), 0);
}

// The Lap summary as a 1366 x 768 screen shows it: four rows, a title, and laps enough for
// their headings to reach under it.
TEST(SummaryInALowPanel, EveryRowShowsWholeAndTheTitleStaysClearOfTheHeadings)
{
    // Draws the same four laps into a 356 pixel wide panel of the given height and returns the
    // image.
    const auto draw = [](int height) {
        GraphTestPanel graph{356, height};
        EightySecondLap outing{graph.store};
        graph.set_graph("SUMMARY", "max[rpm]=Top speed,min[rpm]=Lowest speed,avg[gear]=Throttle,max[rpm]=Highest rpm",
                        0, 1, 0, 1);
        graph.table.graph_title[0] = "Lap summary";
        graph.draw_frame();
        for (int block :
             {outing.lap, outing.add_shown_lap(graph.store, 10, 20, red),
              outing.add_shown_lap(graph.store, 20, 30, red), outing.add_shown_lap(graph.store, 30, 40, red)}) {
            GraphPanel panel = graph.panel();
            draw_summary(panel, block);
        }
        return graph.canvas.image();
    };
    // Equal label and red pixel counts at 180 and 400 pixels high mean the low panel cuts off no
    // row.
    const QImage low = draw(180);
    const QImage tall = draw(400);
    EXPECT_EQ(pixels_of(low, low.rect(), label_colour), pixels_of(tall, tall.rect(), label_colour));
    EXPECT_EQ(pixels_of(low, low.rect(), red), pixels_of(tall, tall.rect(), red));

    // Rows holding title text (inside the frame's box) and rows holding heading text.
    int title_bottom = -1, heading_top = low.height();
    // Scans the upper third, inset by 2 pixels to skip the frame's edges. Frame-coloured pixels
    // mark title text and red pixels mark headings.
    for (int row = 2; row < low.height() / 3; ++row) {
        if (pixels_of(low, QRect(2, row, low.width() - 4, 1), frame_colour) > 0)
            title_bottom = row;
        if (pixels_of(low, QRect(2, row, low.width() - 4, 1), red) > 0)
            heading_top = std::min(heading_top, row);
    }
    EXPECT_GT(title_bottom, 2);
    EXPECT_LT(title_bottom, heading_top);
}

// Every lap of the demo outing, each in a colour of its own, against the first flying lap as
// the reference: more columns than a summary panel of a 1366 or 1600 pixel wide screen holds
// in the large font.
class SummaryOfEveryDemoLap : public testing::Test {
protected:
    // Loads the demo outing once for the suite at 10 samples per second. Each lap is marked as
    // shown and given a colour: the n-th lap gets rgb(255, 40 * (n % 6), 60 * (n / 6)), so the
    // first is rgb(255, 40, 0) and the sixth rgb(255, 0, 60).
    static void SetUpTestSuite()
    {
        data = new TestDataContext;
        DemoOutingOptions options;
        options.samples_per_second = 10;
        load_telemetry_file(data->context, data->program_folder.write("telemetry.spt", make_demo_outing(options)));
        TelemetryStore& store = data->store;
        for (int block = 1; block <= store.block_count; ++block)
            if (store.block_type[block] == block_lap) {
                laps.push_back(block);
                store.block_extra[block][0] = 1;
                store.block_extra[block][1] = rgb(255, 40 * int(laps.size() % 6), 60 * int(laps.size() / 6));
            }
        // Delta times are calculated with laps[1] as the reference lap, as the column checks below
        // expect.
        calculate_delta_times(data->context, laps[1], 0);
    }
    static void TearDownTestSuite() { delete data; }

    // Draws the summary of every lap (or only of the first `columns`, the reference among them)
    // into a panel `width` pixels wide.
    static QImage draw(int width, std::size_t columns = 99)
    {
        // A panel 180 pixels high, the height of the low summary panel above.
        GraphTestPanel graph{width, 180};
        graph.set_graph("SUMMARY",
                        "max[velocity]=Top speed,min[velocity]=Lowest speed,avg[throttle]=Throttle,"
                        "max[engine rpm]=Highest rpm",
                        0, 1, 0, 1);
        graph.table.graph_title[0] = "Lap summary";
        graph.draw_frame();
        TelemetryStore& store = data->store;
        // The store is shared by every test in the suite, so each draw sets the shown flag of
        // every lap: the first `columns` laps on, the rest off.
        for (std::size_t k = 0; k < laps.size(); ++k)
            store.block_extra[laps[k]][0] = k < columns;
        // The renderer's order: the reference first, then every other drawn block.
        std::vector<int> order{store.reference_lap};
        for (int block = 1; block <= store.block_count; ++block)
            if (block != store.reference_lap && block_drawn(store, block))
                order.push_back(block);
        for (int block : order) {
            // The panel is built field by field because it draws from the suite's shared store,
            // not from graph.store.
            GraphPanel panel{graph.canvas,        0, graph.table, graph.scratch, store, graph.translator, graph.log,
                             graph.folder.path(), 1, FontSizes{}};
            draw_summary(panel, block);
        }
        return graph.canvas.image();
    }

    // Text of a lap's own colour, also where its edges blend into the black.
    static bool lap_ink(QColor pixel)
    {
        // A pixel counts as lap ink when its brightest channel is at least 100 and it exceeds the
        // dimmest by at least 60. rgb(255, 40, 0) faded halfway to black, about (128, 20, 0),
        // still counts; a grey with equal channels does not.
        const int high = std::max({pixel.red(), pixel.green(), pixel.blue()});
        return high >= 100 && high - std::min({pixel.red(), pixel.green(), pixel.blue()}) >= 60;
    }
    static int lap_ink_in(const QImage& image, const QRect& rect)
    {
        int count = 0;
        for (int row = rect.top(); row <= rect.bottom(); ++row)
            for (int column = rect.left(); column <= rect.right(); ++column)
                count += lap_ink(image.pixelColor(column, row));
        return count;
    }
    // The laps after the reference whose colour shows, in order.
    static std::vector<int> laps_drawn(const QImage& image)
    {
        std::vector<int> drawn;
        for (int lap : laps)
            if (lap != data->store.reference_lap &&
                pixels_of(image, image.rect(), static_cast<Colour>(data->store.block_extra[lap][1])) > 0)
                drawn.push_back(lap);
        return drawn;
    }

    static TestDataContext* data;
    static std::vector<int> laps;
};

TestDataContext* SummaryOfEveryDemoLap::data = nullptr;
std::vector<int> SummaryOfEveryDemoLap::laps;

// A column cut at the right edge leaves text at it; the columns kept are the reference and the
// laps that follow it.
TEST_F(SummaryOfEveryDemoLap, ColumnsThatDoNotFitAreLeftOutWholeFromTheLast)
{
    // At least 8 laps are needed so that some columns cannot fit.
    ASSERT_GE(laps.size(), 8u);
    for (int width : {356, 418}) {
        const QImage image = draw(width);
        // No lap ink may lie within 8 pixels of the right edge below row 30; a column cut at the
        // edge would leave some there.
        EXPECT_EQ(lap_ink_in(image, QRect(width - 8, 30, 8, image.height() - 30)), 0) << width;
        const std::vector<int> drawn = laps_drawn(image);
        EXPECT_GE(drawn.size(), 3u) << width;
        // Fewer columns are kept than there are laps besides the reference.
        EXPECT_LT(drawn.size(), laps.size() - 1) << width;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            EXPECT_EQ(drawn[k], laps[k == 0 ? 0 : k + 1]) << width << " column " << k + 2;  // laps[1] is the reference
    }
}

// Four columns need more room than the panel has in the large font: they shrink to fit, every
// value drawn.
TEST_F(SummaryOfEveryDemoLap, ColumnsShrinkToFitThePanel)
{
    // Only laps[0..3] are shown, laps[1] being the reference, so three other columns are expected.
    const QImage image = draw(356, 4);
    EXPECT_EQ(lap_ink_in(image, QRect(356 - 8, 30, 8, image.height() - 30)), 0);
    const std::vector<int> drawn = laps_drawn(image);
    ASSERT_EQ(drawn.size(), 3u);
    for (int lap : drawn) {
        const Colour colour = static_cast<Colour>(data->store.block_extra[lap][1]);
        int rows_with_text = 0;
        // Counts 4-pixel bands below row 30 that hold this lap's colour; five bands mean the
        // heading and four values were each drawn.
        for (int row = 30; row < image.height(); row += 4)
            rows_with_text += pixels_of(image, QRect(0, row, image.width(), 4), colour) > 0;
        EXPECT_GE(rows_with_text, 5) << lap;  // the heading and four values
    }
}

// ---- notes -----------------------------------------------------------------------------------

TEST(NotesColour, WordsTwoToFourAsRedGreenBlue)
{
    // Words two to four give red, green and blue, separated by commas or spaces; extra words are
    // ignored. A missing word or text gives 0, and values are clamped to 0..255. 12.6 rounds to
    // 13, 1e999 clamps to 255, and nan gives 0.
    EXPECT_EQ(notes_line_colour("#col 255, 0,0"), rgb(255, 0, 0));
    EXPECT_EQ(notes_line_colour("#col 10 20 30 40"), rgb(10, 20, 30));
    EXPECT_EQ(notes_line_colour("#col 200"), rgb(200, 0, 0));  // missing words give 0
    EXPECT_EQ(notes_line_colour("#col"), rgb(0, 0, 0));
    EXPECT_EQ(notes_line_colour("#col 300 -5 abc"), rgb(255, 0, 0));
    EXPECT_EQ(notes_line_colour("#col 1e999 12.6 nan"), rgb(255, 13, 0));
}

class NotesTest : public testing::Test {
protected:
    // A 500 by 300 pixel panel; notes files are written into its layouts folder.
    GraphTestPanel graph{500, 300};
    std::filesystem::path layouts = graph.folder.path() / "layouts";
    double h = 0;  // a text line, in pixels

    NotesTest()
    {
        std::filesystem::create_directories(layouts);
        graph.set_graph("distance", "NOTE=notes.txt", 0, 1000, 0, 1, "NOGRID");
        graph.draw_frame();
        Canvas probe;
        probe.resize(10, 10);
        probe.set_font_name(graph.canvas.font_name());
        probe.set_font_size(FontSizes{}.large);
        // The slot height is taken from the large font in bold italic.
        probe.set_font_bold(true);
        probe.set_font_italic(true);
        h = probe.text_height("0");
    }
    void write(const std::string& name, const std::string& text)
    {
        // Written in binary so the \r\n line ends reach the panel as written.
        std::ofstream(layouts / name, std::ios::binary) << text;
    }
    void draw(const std::string& file = "notes.txt")
    {
        GraphPanel panel = graph.panel();
        draw_notes_panel(panel, file);
    }
    // Slot k (from 1) of the panel, in pixels, without the frame's edges.
    QRect slot(int k) const { return QRect(2, int((k - 0.5) * h), graph.canvas.width() - 4, int(h)); }
    std::string log_text() const
    {
        // The panel's messages are read back from debug.log in the panel's folder.
        std::ifstream file(graph.folder.path() / "debug.log");
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

TEST_F(NotesTest, CommentsRulesColoursAndTextTakeTheirSlots)
{
    // Slot 1 expects the title, slot 2 nothing for the comment-only line, and slot 3 the "--"
    // rule. Red is expected in slot 4 and none in slot 5, which fits the "#col" line taking no
    // slot and "Last line" being drawn red in slot 4.
    write("notes.txt", "Title line\r\n   // only a comment\r\n--\r\n#col 255, 0, 0 // red\r\nLast line\r\n");
    const Scale frame = scale_of(graph.canvas);
    draw();
    const QImage& image = graph.canvas.image();
    EXPECT_GT(pixels_of(image, slot(1), frame_colour), 10);
    EXPECT_EQ(pixels_of(image, slot(2), frame_colour), 0);
    EXPECT_EQ(pixels_of(image, slot(2), red), 0);
    EXPECT_GT(pixels_of(image, slot(3), frame_colour), image.width() - 10);  // the rule, edge to edge
    EXPECT_GT(pixels_of(image, slot(4), red), 10);
    EXPECT_EQ(pixels_of(image, slot(5), red), 0);
    // Scale, bold, italic and fore colour must all be back to the frame's settings.
    EXPECT_EQ(scale_of(graph.canvas), frame);
    EXPECT_FALSE(graph.canvas.font_bold());
    EXPECT_FALSE(graph.canvas.font_italic());
    EXPECT_EQ(graph.canvas.fore_colour(), frame_colour);
}

TEST_F(NotesTest, HashLineOtherThanColourPrintsOverTheLineBefore)
{
    // The blank first line takes slot 1; "#over" prints into that same slot, so slot 2 stays
    // empty.
    write("notes.txt", "\r\n#over\r\n");
    draw();
    EXPECT_GT(pixels_of(graph.canvas.image(), slot(1), frame_colour), 10);
    EXPECT_EQ(pixels_of(graph.canvas.image(), slot(2), frame_colour), 0);
}

TEST_F(NotesTest, UnusableFilesPrintNothingAndAreLogged)
{
    // This file lies in the panel's folder but outside layouts, reachable only through "..".
    std::ofstream(graph.folder.path() / "outside.txt") << "secret\r\n";
    std::filesystem::create_directories(layouts / "a_folder");
    // This file is max_notes_file_bytes of 'x' plus the 5 bytes of "Big\r\n", so it exceeds the
    // limit.
    write("huge.txt", "Big\r\n" + std::string(chosen::max_notes_file_bytes, 'x'));
    for (const std::string name :
         {"missing.txt", "../outside.txt", "..\\outside.txt", "/etc/hostname", "a_folder", "", "huge.txt"}) {
        const QImage before = graph.canvas.image();
        draw(name);
        EXPECT_EQ(graph.canvas.image(), before) << name;
    }
    EXPECT_NE(log_text().find("missing.txt is missing or unreadable"), std::string::npos);
    EXPECT_NE(log_text().find("../outside.txt is not a file inside the layouts folder"), std::string::npos);
    EXPECT_NE(log_text().find("huge.txt is too large"), std::string::npos);
}

TEST(NotesInANarrowPanel, LinesEndInsideThePanel)
{
    // A 425 by 490 pixel panel, narrower than the two long lines.
    GraphTestPanel graph{425, 490};  // the notes of the third overview at 1366 x 768
    std::filesystem::create_directories(graph.folder.path() / "layouts");
    std::ofstream(graph.folder.path() / "layouts" / "notes.txt", std::ios::binary)
        << "Using the graphs\r\nDrag with the left button to mark a stretch\r\nEnter zooms to it, the arrow keys move it\r\n";
    graph.set_graph("distance", "NOTE=notes.txt", 0, 1000, 0, 1, "NOGRID");
    graph.draw_frame();
    GraphPanel panel = graph.panel();
    draw_notes_panel(panel, "notes.txt");
    const int width = graph.canvas.width();
    // The right half of the first 100 rows holds text from the long lines.
    EXPECT_GT(graph.text_pixels(QRect(width / 2, 2, width / 2 - 8, 100)), 50);  // the long lines' right halves
    // No text lies in the last 8 pixels, so the lines are cut before the edge.
    EXPECT_EQ(graph.text_pixels(QRect(width - 8, 2, 6, 100)), 0);               // and nothing at the edge
}

TEST_F(NotesTest, LongLinesAndManyLinesStayInsideThePanel)
{
    // One 100000-character line, then 20000 repetitions of a text line, a green "#col" line and a
    // rule: far more text than the panel can hold.
    std::string text = std::string(100000, 'W') + "\r\n";
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\r\n#col 0 255 0\r\n--\r\n";
    write("notes.txt", text);
    draw();
    EXPECT_GT(pixels_of(graph.canvas.image(), slot(1), frame_colour), 100);
    EXPECT_EQ(pixels_of(graph.canvas.image(), slot(2), green), 0);
    EXPECT_GT(pixels_of(graph.canvas.image(), slot(4), green), 10);  // after "#col" and the rule
}

}  // namespace
}  // namespace lapscope
