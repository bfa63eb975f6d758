/*
 * Tests parse_channel_expression and get_channel_series against a hand-built store. An expression
 * is a channel name, optionally inside abs, avg, min, max or filter brackets. A lap cuts its rows
 * from its parent block by time, and its bare time and distance start at the lap start. Results go
 * to the caller's vector from index 1 onwards, within its room. Only laps and delta series give
 * values, and an unknown name is added to the store's channel name table.
 */
#include "lapscope/data/channel_series.h"

#include <numeric>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/hand_built_store.h"

namespace lapscope {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::Pointwise;

// Each test starts from a store holding one data set and an outing of eleven one-second rows, with
// speed 100 + t and distance 10t at time t.
class ChannelSeriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.start_new_data_set("Monaco");
        // Rows once a second: time, speed, distance.
        Rows rows;
        for (int t = 0; t <= 10; ++t)
            rows.push_back({float(t), float(100 + t), float(10 * t)});
        outing = add_outing(store, {"time", "speed", "distance"}, rows);
    }

    // The series of `expression` over `block`, as read with plenty of room.
    std::vector<float> series_of(int block, const std::string& expression)
    {
        // Values are written from index 1 and index 0 is left alone; the -1 fill shows which slots
        // stay unwritten, and the returned count selects the written part.
        std::vector<float> series(100, -1.0f);
        const int count = get_channel_series(store, block, expression, series);
        return {series.begin() + 1, series.begin() + 1 + count};
    }

    TelemetryStore store;
    int outing = 0;
};

TEST(ChannelExpressionTest, IsParsedByPosition)
{
    struct Case {
        const char* expression;
        SeriesFunction function;
        const char* channel;
        int width;
    };
    // The width is read as the whole number at the start of the text after the comma: "3x" gives
    // 3, "2.7" gives 2, and a negative width gives 0. The channel runs to the first closing
    // bracket, so in a nested expression it keeps the inner "filter[x,3".
    const Case cases[] = {
        {"speed", SeriesFunction::none, "speed", 0},
        {"abs[lat accel]", SeriesFunction::abs, "lat accel", 0},
        {"avg[speed]", SeriesFunction::avg, "speed", 0},
        {"min[speed]", SeriesFunction::min, "speed", 0},
        {"max[speed]junk", SeriesFunction::max, "speed", 0},
        {"absolute[x]", SeriesFunction::abs, "x", 0},          // only three characters are tested
        {"ABS[x]", SeriesFunction::none, "ABS[x]", 0},         // function words are lower case
        {"filter[speed,5]", SeriesFunction::filter, "speed", 5},
        {"filter[speed, 3x]", SeriesFunction::filter, "speed", 3},
        {"filter[speed,2.7]", SeriesFunction::filter, "speed", 2},
        {"filter[speed,-2]", SeriesFunction::filter, "speed", 0},
        {"abs[filter[x,3]]", SeriesFunction::abs, "filter[x,3", 0},  // no nesting
        // A function word without its brackets in order is part of a channel name.
        {"max rpm", SeriesFunction::none, "max rpm", 0},
        {"min]x[", SeriesFunction::none, "min]x[", 0},
        {"filter[speed]", SeriesFunction::none, "filter[speed]", 0},
        {"filter[a]x,3", SeriesFunction::none, "filter[a]x,3", 0},
    };
    for (const Case& c : cases) {
        const ChannelExpression parsed = parse_channel_expression(c.expression);
        EXPECT_EQ(parsed.function, c.function) << c.expression;
        EXPECT_EQ(parsed.channel, c.channel) << c.expression;
        EXPECT_EQ(parsed.width, c.width) << c.expression;
    }
}

TEST_F(ChannelSeriesTest, LapIsCutFromItsOutingByTime)
{
    // The lap from 2.5 s to 6 s takes the rows at 3, 4, 5 and 6 s, so its speeds are 103 to 106.
    const int lap = add_lap(store, outing, 2.5f, 6.0f);

    EXPECT_THAT(series_of(lap, "speed"), ElementsAre(103, 104, 105, 106));  // end time included
    // A lap from 3 s to 4 s keeps the rows at both ends, so both bounds are inclusive.
    EXPECT_THAT(series_of(add_lap(store, outing, 3.0f, 4.0f), "speed"), ElementsAre(103, 104));
}

TEST_F(ChannelSeriesTest, TimeAndDistanceStartAtTheLapStart)
{
    const int lap = add_lap(store, outing, 2.5f, 6.0f);

    // Each time is the row's time less the lap start: 3 − 2.5 = 0.5.
    EXPECT_THAT(series_of(lap, "time"), ElementsAre(0.5f, 1.5f, 2.5f, 3.5f));
    // Distance at 2.5 s lies on the line through the samples at 3 s (30 m) and 4 s (40 m): 25 m.
    EXPECT_THAT(series_of(lap, "distance"), ElementsAre(5, 15, 25, 35));
    // Only the bare expressions are rebased.
    EXPECT_THAT(series_of(lap, "abs[time]"), ElementsAre(3, 4, 5, 6));
    // avg of the raw times 3, 4, 5 and 6 is 4.5.
    EXPECT_THAT(series_of(lap, "avg[time]"), ElementsAre(4.5f));
    // The channel is found whatever the case, but rebasing looks at the exact expression, so TIME
    // keeps the raw times.
    EXPECT_THAT(series_of(lap, "TIME"), ElementsAre(3, 4, 5, 6));
}

TEST_F(ChannelSeriesTest, DistanceOfSamplesAtTheSameTimeStartsAtZero)
{
    TelemetryStore same;
    same.start_new_data_set("Monaco");
    // The first two rows are only 0.5 ms apart; instead of a line through them taken back to 0.5
    // s, the first row's 50 m becomes zero, giving 0, 2 and 10.
    const int rows = add_outing(same, {"time", "distance"}, {{1.0f, 50}, {1.0005f, 52}, {2, 60}});
    const int lap = add_lap(same, rows, 0.5f, 3.0f);
    std::vector<float> series(10);

    ASSERT_EQ(get_channel_series(same, lap, "distance", series), 3);
    EXPECT_THAT(std::vector<float>(series.begin() + 1, series.begin() + 4), ElementsAre(0, 2, 10));

    // A single sample: the distance starts at 0 too.
    const int short_lap = add_lap(same, rows, 1.9f, 2.1f);
    ASSERT_EQ(get_channel_series(same, short_lap, "distance", series), 1);
    EXPECT_EQ(series[1], 0);
}

TEST_F(ChannelSeriesTest, LapWithoutSamplesGivesNothingEvenForReductions)
{
    // The lap from 20 s to 30 s lies past the last row at 10 s, so even the reductions give no
    // value at all.
    const int lap = add_lap(store, outing, 20, 30);
    for (const char* expression : {"speed", "avg[speed]", "min[speed]", "max[speed]", "filter[speed,2]"})
        EXPECT_TRUE(series_of(lap, expression).empty()) << expression;
}

TEST_F(ChannelSeriesTest, ReductionsAndAbs)
{
    const int rows = add_outing(store, {"time", "lat"}, {{0, -2}, {1, 5}, {2, -7}, {3, 1}});
    const int lap = add_lap(store, rows, 0, 3);

    EXPECT_THAT(series_of(lap, "abs[lat]"), ElementsAre(2, 5, 7, 1));
    // The mean is (−2 + 5 − 7 + 1) / 4 = −0.75.
    EXPECT_THAT(series_of(lap, "avg[lat]"), ElementsAre(-0.75f));
    EXPECT_THAT(series_of(lap, "min[lat]"), ElementsAre(-7));
    EXPECT_THAT(series_of(lap, "max[lat]"), ElementsAre(5));
}

TEST_F(ChannelSeriesTest, FilterAveragesTheUnfilteredNeighbours)
{
    const int rows = add_outing(store, {"time", "speed"}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
    const int lap = add_lap(store, rows, 0, 4);

    EXPECT_THAT(series_of(lap, "filter[speed,0]"), ElementsAre(1, 2, 3, 4, 5));
    // The window is cut short at the ends and averages the raw values: the first point is (1 + 2 +
    // 3) / 3 = 2, the second (1 + 2 + 3 + 4) / 4 = 2.5.
    EXPECT_THAT(series_of(lap, "filter[speed,2]"), ElementsAre(2, 2.5f, 3, 3.5f, 4));
}

TEST_F(ChannelSeriesTest, FilterMatchesTheWindowMeanForEveryWidth)
{
    Rows rows;
    std::vector<float> values;
    // (i × 37) mod 11 makes the values jump about, so a wrong window gives a different mean; a
    // width of 500 goes past both ends, so each point is the mean of the whole lap.
    for (int i = 0; i < 40; ++i) {
        values.push_back(float((i * 37) % 11) - 3.5f);
        rows.push_back({float(i), values.back()});
    }
    const int lap = add_lap(store, add_outing(store, {"time", "v"}, rows), 0, 39);

    for (int width : {1, 3, 7, 39, 500}) {
        std::vector<float> expected;
        for (int i = 0; i < 40; ++i) {
            const int lo = std::max(i - width, 0);
            const int hi = std::min(i + width, 39);
            expected.push_back(float(std::accumulate(values.begin() + lo, values.begin() + hi + 1, 0.0) / (hi - lo + 1)));
        }
        EXPECT_THAT(series_of(lap, "filter[v," + std::to_string(width) + "]"), Pointwise(FloatEq(), expected))
            << "width " << width;
    }
}

TEST_F(ChannelSeriesTest, WritesOnlyWithinTheCallersRoom)
{
    const int lap = add_lap(store, outing, 0, 10);

    // Index 0 is never written, so a vector of four holds three values, and the returned count is
    // what was written rather than the lap's 11 rows.
    std::vector<float> small(4, -1.0f);  // room for 3
    EXPECT_EQ(get_channel_series(store, lap, "speed", small), 3);
    EXPECT_THAT(small, ElementsAre(-1, 100, 101, 102));

    std::vector<float> roomy(20, -1.0f);
    EXPECT_EQ(get_channel_series(store, lap, "speed", roomy), 11);
    // With room to spare, nothing past the eleventh value is touched.
    EXPECT_THAT(std::vector<float>(roomy.begin() + 12, roomy.end()), ::testing::Each(-1.0f));  // beyond count

    // A vector of one has no room for any value, so nothing is written and the count is 0.
    std::vector<float> none(1, -1.0f);
    EXPECT_EQ(get_channel_series(store, lap, "speed", none), 0);
    EXPECT_EQ(none[0], -1.0f);
    // series_row_count gives the lap's full row count, whatever room a caller has.
    EXPECT_EQ(series_row_count(store, lap), 11);
}

TEST_F(ChannelSeriesTest, OnlyLapsAndDeltaSeriesHaveSeries)
{
    // This delta series has two columns named velocity, and the values come from the last one; its
    // time is not rebased, unlike a lap's.
    const int delta = add_series_block(store, block_delta_series, 0, {"time", "velocity", "velocity"},
                                       {{0, 9, 1}, {1, 9, 3}, {2, 9, 2}});
    EXPECT_THAT(series_of(delta, "velocity"), ElementsAre(1, 3, 2));  // the last matching column
    EXPECT_THAT(series_of(delta, "max[velocity]"), ElementsAre(3));
    EXPECT_THAT(series_of(delta, "time"), ElementsAre(0, 1, 2));       // not rebased

    // An outing gives nothing even for a reduction, but a lap cut from a reference outing gives
    // values.
    EXPECT_TRUE(series_of(outing, "max[speed]").empty());
    const int reference = add_series_block(store, block_reference_outing, 0, {"time", "speed"}, {{0, 1}});
    EXPECT_TRUE(series_of(reference, "speed").empty());
    EXPECT_THAT(series_of(add_lap(store, reference, 0, 1), "speed"), ElementsAre(1));

    // A car setup block holding one value gives no series, and neither does a lap cut from it,
    // because there are no rows to cut.
    const int setup = store.open_block(block_car_setup, static_cast<int16_t>(outing), "");
    store.push_value(0);
    EXPECT_TRUE(series_of(setup, "speed").empty());
    EXPECT_TRUE(series_of(add_lap(store, setup, 0, 10), "speed").empty());  // a lap needs rows to cut
    // Block 0 and a block past the last one give nothing rather than failing.
    EXPECT_TRUE(series_of(0, "speed").empty());
    EXPECT_TRUE(series_of(store.block_count + 1, "speed").empty());
}

TEST_F(ChannelSeriesTest, UnknownChannelGivesNothingAndJoinsTheNameTable)
{
    const int lap = add_lap(store, outing, 0, 10);
    // Looking up an unknown name adds it to the table at the new channel count.
    const int names = store.channel_count;

    EXPECT_TRUE(series_of(lap, "rpm").empty());
    EXPECT_EQ(store.channel_count, names + 1);
    EXPECT_EQ(store.channel_name(names + 1), "rpm");
    EXPECT_THAT(series_of(lap, "SPEED"), ElementsAreArray(series_of(lap, "speed")));  // names ignore case
}

} // namespace
} // namespace lapscope
