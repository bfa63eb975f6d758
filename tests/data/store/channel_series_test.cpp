/*
 * Tests get_channel_series, which fills a caller's float span from position 1 onward with one
 * channel expression's values over a lap or delta-series block, and returns the count written. An
 * expression is parsed into an optional function (abs, avg, min, max, or filter with a width) and
 * a channel name. A lap is cut from its outing's rows by time, and bare time and distance are
 * rebased to the lap start. The cut either searches rows whose times rise or walks every row when
 * times fall or are not numbers. The tests compare both paths bit for bit, as well as the
 * several-requests overload and how unknown names join the channel name table.
 */
#include "lapscope/data/store/channel_series.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lapscope/data/store/series_block.h"
#include "support/hand_built_store.h"

namespace lapscope {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::Pointwise;

// The fixture outing has eleven rows one second apart, with speed 100 + t and distance 10t, so
// every value read back can be traced from its time.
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
        // Position 0 of the span is never written, so the series is read from index 1, and the -1
        // fill shows the slots left untouched.
        std::vector<float> series(100, -1.0f);
        const int count = get_channel_series(store, block, expression, series);
        return {series.begin() + 1, series.begin() + 1 + count};
    }

    TelemetryStore store;
    int outing = 0;
};

// Only the first three letters of a lower-case function word are tested, and a [ must come before
// a ]. The channel is the text between the first [ and the first ] after it. filter also needs a
// comma inside the brackets, and its width is the leading integer after that comma: 2.7 gives 2, "
// 3x" gives 3 and -2 gives 0.
TEST(ChannelExpressionTest, IsParsedByPosition)
{
    struct Case {
        const char* expression;
        SeriesFunction function;
        const char* channel;
        int width;
    };
    const Case cases[] = {
        {"speed", SeriesFunction::none, "speed", 0},
        {"abs[lat accel]", SeriesFunction::abs, "lat accel", 0},
        {"avg[speed]", SeriesFunction::avg, "speed", 0},
        {"min[speed]", SeriesFunction::min, "speed", 0},
        {"max[speed]junk", SeriesFunction::max, "speed", 0},
        {"absolute[x]", SeriesFunction::abs, "x", 0},   // only three characters are tested
        {"ABS[x]", SeriesFunction::none, "ABS[x]", 0},  // function words are lower case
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

// A lap from 2.5 s to 6 s keeps the rows at 3, 4, 5 and 6 s: rows before the start are dropped and
// a row exactly at the end is kept.
TEST_F(ChannelSeriesTest, LapIsCutFromItsOutingByTime)
{
    const int lap = add_lap(store, outing, 2.5f, 6.0f);

    EXPECT_THAT(series_of(lap, "speed"), ElementsAre(103, 104, 105, 106));  // end time included
    // A row exactly at the start time is kept as well.
    EXPECT_THAT(series_of(add_lap(store, outing, 3.0f, 4.0f), "speed"), ElementsAre(103, 104));
}

TEST_F(ChannelSeriesTest, TimeAndDistanceStartAtTheLapStart)
{
    const int lap = add_lap(store, outing, 2.5f, 6.0f);

    // The lap start is subtracted from time, so the row at 3 s reads 3 - 2.5 = 0.5.
    EXPECT_THAT(series_of(lap, "time"), ElementsAre(0.5f, 1.5f, 2.5f, 3.5f));
    // Distance at 2.5 s lies on the line through the samples at 3 s (30 m) and 4 s (40 m): 25 m.
    EXPECT_THAT(series_of(lap, "distance"), ElementsAre(5, 15, 25, 35));
    // Only the bare expressions are rebased.
    EXPECT_THAT(series_of(lap, "abs[time]"), ElementsAre(3, 4, 5, 6));
    // avg[time] is the mean of the unrebased times 3 to 6, which is 4.5.
    EXPECT_THAT(series_of(lap, "avg[time]"), ElementsAre(4.5f));
    // Upper-case TIME reads the time channel, because names ignore case, but it is not rebased:
    // only the exact bare word is.
    EXPECT_THAT(series_of(lap, "TIME"), ElementsAre(3, 4, 5, 6));
}

// The first two kept rows lie almost at the same time. Distance is therefore taken relative to the
// first kept row, so 50, 52 and 60 become 0, 2 and 10.
TEST_F(ChannelSeriesTest, DistanceOfSamplesAtTheSameTimeStartsAtZero)
{
    TelemetryStore same;
    same.start_new_data_set("Monaco");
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

// With no row inside the lap, even avg, min and max write nothing and return 0 instead of giving a
// value for an empty set.
TEST_F(ChannelSeriesTest, LapWithoutSamplesGivesNothingEvenForReductions)
{
    const int lap = add_lap(store, outing, 20, 30);
    for (const char* expression : {"speed", "avg[speed]", "min[speed]", "max[speed]", "filter[speed,2]"})
        EXPECT_TRUE(series_of(lap, expression).empty()) << expression;
}

// The mean of -2, 5, -7 and 1 is -3/4 = -0.75; each reduction writes a single value.
TEST_F(ChannelSeriesTest, ReductionsAndAbs)
{
    const int rows = add_outing(store, {"time", "lat"}, {{0, -2}, {1, 5}, {2, -7}, {3, 1}});
    const int lap = add_lap(store, rows, 0, 3);

    EXPECT_THAT(series_of(lap, "abs[lat]"), ElementsAre(2, 5, 7, 1));
    EXPECT_THAT(series_of(lap, "avg[lat]"), ElementsAre(-0.75f));
    EXPECT_THAT(series_of(lap, "min[lat]"), ElementsAre(-7));
    EXPECT_THAT(series_of(lap, "max[lat]"), ElementsAre(5));
}

// filter[...,w] averages each row with up to w raw neighbours on each side, and the window shrinks
// at the ends. With width 2 the first value is (1+2+3)/3 = 2 and the second is (1+2+3+4)/4 = 2.5.
TEST_F(ChannelSeriesTest, FilterAveragesTheUnfilteredNeighbours)
{
    const int rows = add_outing(store, {"time", "speed"}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
    const int lap = add_lap(store, rows, 0, 4);

    EXPECT_THAT(series_of(lap, "filter[speed,0]"), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(series_of(lap, "filter[speed,2]"), ElementsAre(2, 2.5f, 3, 3.5f, 4));
}

// Scattered values are checked against a direct window mean. Widths 39 and 500 reach past the
// whole lap, so every position there becomes the mean of the whole window the ends allow.
TEST_F(ChannelSeriesTest, FilterMatchesTheWindowMeanForEveryWidth)
{
    Rows rows;
    std::vector<float> values;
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
            expected.push_back(float(std::accumulate(values.begin() + lo, values.begin() + hi + 1, 0.0) /
                                     (hi - lo + 1)));
        }
        EXPECT_THAT(series_of(lap, "filter[v," + std::to_string(width) + "]"), Pointwise(FloatEq(), expected))
            << "width " << width;
    }
}

// A span of n floats holds n - 1 values because position 0 is skipped. The count returned is what
// fitted, while series_row_count still reports all 11 rows of the cut.
TEST_F(ChannelSeriesTest, WritesOnlyWithinTheCallersRoom)
{
    const int lap = add_lap(store, outing, 0, 10);

    std::vector<float> small(4, -1.0f);  // room for 3
    EXPECT_EQ(get_channel_series(store, lap, "speed", small), 3);
    EXPECT_THAT(small, ElementsAre(-1, 100, 101, 102));

    std::vector<float> roomy(20, -1.0f);
    EXPECT_EQ(get_channel_series(store, lap, "speed", roomy), 11);
    EXPECT_THAT(std::vector<float>(roomy.begin() + 12, roomy.end()), ::testing::Each(-1.0f));  // beyond count

    // A span of one float has no room, so nothing is written and the count is 0.
    std::vector<float> none(1, -1.0f);
    EXPECT_EQ(get_channel_series(store, lap, "speed", none), 0);
    EXPECT_EQ(none[0], -1.0f);
    EXPECT_EQ(series_row_count(store, lap), 11);
}

// Of the blocks tried here, only laps and delta-series blocks give values. An outing, a reference
// outing, a car setup, block 0 and an index past block_count give nothing. A lap on a reference
// outing is cut like one on an outing.
TEST_F(ChannelSeriesTest, OnlyLapsAndDeltaSeriesHaveSeries)
{
    const int delta = add_series_block(store, block_delta_series, 0, {"time", "velocity", "velocity"},
                                       {{0, 9, 1}, {1, 9, 3}, {2, 9, 2}});
    EXPECT_THAT(series_of(delta, "velocity"), ElementsAre(1, 3, 2));  // the last matching column
    EXPECT_THAT(series_of(delta, "max[velocity]"), ElementsAre(3));
    EXPECT_THAT(series_of(delta, "time"), ElementsAre(0, 1, 2));  // not rebased

    EXPECT_TRUE(series_of(outing, "max[speed]").empty());
    const int reference = add_series_block(store, block_reference_outing, 0, {"time", "speed"}, {{0, 1}});
    EXPECT_TRUE(series_of(reference, "speed").empty());
    EXPECT_THAT(series_of(add_lap(store, reference, 0, 1), "speed"), ElementsAre(1));

    const int setup = store.open_block(block_car_setup, static_cast<int16_t>(outing), "");
    store.push_value(0);
    EXPECT_TRUE(series_of(setup, "speed").empty());
    EXPECT_TRUE(series_of(add_lap(store, setup, 0, 10), "speed").empty());  // a lap needs rows to cut
    EXPECT_TRUE(series_of(0, "speed").empty());
    EXPECT_TRUE(series_of(store.block_count + 1, "speed").empty());
}

// An unknown name reads nothing but is appended to the channel name table, so it takes id names +
// 1.
TEST_F(ChannelSeriesTest, UnknownChannelGivesNothingAndJoinsTheNameTable)
{
    const int lap = add_lap(store, outing, 0, 10);
    const int names = store.channel_count;

    EXPECT_TRUE(series_of(lap, "rpm").empty());
    EXPECT_EQ(store.channel_count, names + 1);
    EXPECT_EQ(store.channel_name(names + 1), "rpm");
    EXPECT_THAT(series_of(lap, "SPEED"), ElementsAreArray(series_of(lap, "speed")));  // names ignore case
}

// A lap's cut as get_channel_series leaves the caller's series: count, then every position's
// bits (so NaN compares equal to NaN), untouched positions included.
std::vector<uint32_t> cut_bits(TelemetryStore& store, int lap, const std::string& expression, int room)
{
    // The span passed in is room + 1 long but the vector is two floats longer, so any write past
    // the span shows as a changed -1 in the compared bits.
    std::vector<float> series(static_cast<std::size_t>(room) + 3, -1.0f);
    std::vector<uint32_t> bits{
        static_cast<uint32_t>(get_channel_series(store, lap, expression,
                                                 std::span<float>(series).first(static_cast<std::size_t>(room) + 1)))};
    for (float value : series)
        bits.push_back(std::bit_cast<uint32_t>(value));
    return bits;
}

// The same cut with the outing's rows taken as unordered, so every row is walked.
std::vector<uint32_t> walked_cut_bits(TelemetryStore& store, int outing, int lap, const std::string& expression,
                                      int room)
{
    // The store keeps a time order per block. Overwriting the outing's entry with its own layout
    // and false forces one walked cut, and the entry is reset to empty afterwards so that later
    // cuts look at the block afresh.
    const SeriesBlock rows = series_block(store, outing).value();
    const int time_column = column_of(store, rows, store.channel_index("time"));
    TelemetryStore::TimeOrder& order = store.time_order[static_cast<std::size_t>(outing)];
    order = {rows.first_row, rows.rows, rows.columns, time_column, false};
    std::vector<uint32_t> bits = cut_bits(store, lap, expression, room);
    order = {};
    return bits;
}

// Times repeat at 2, 5 and 8, so the search must land on the same one of several equal times as
// the walk does. The laps also cover empty, reversed, infinite and NaN bounds.
TEST_F(ChannelSeriesTest, RisingTimesAreSearchedWithTheWalksResult)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Repeated times at 2, 5 and 8, where laps start and end.
    const std::vector<float> times{0, 1, 2, 2, 2, 3, 4, 4.5f, 5, 5, 6, 7, 8, 8};
    Rows rows;
    for (std::size_t i = 0; i < times.size(); ++i)
        rows.push_back({float(100 + i), times[i], 10.0f * times[i] + float(i)});
    const int outing = add_outing(store, {"speed", "time", "distance"}, rows);

    // clang-format off
    const std::vector<std::pair<float, float>> laps{
        {2, 5}, {2, 2}, {5, 8}, {1.5f, 5.5f}, {-1, 0}, {8, 9}, {0, 8}, {9, 10}, {-3, -1},
        {5, 2}, {-inf, inf}, {nan, 4}, {4, nan}, {nan, nan},
    };
    // clang-format on
    for (const auto& [start, end] : laps) {
        const int lap = add_lap(store, outing, start, end);
        // As few rows as the lap keeps: they were searched for, not walked.
        EXPECT_EQ(series_row_count(store, lap), static_cast<int>(series_of(lap, "speed").size()))
            << start << " .. " << end;
        for (const char* expression : {"speed", "time", "distance", "max[speed]", "filter[distance,1]"})
            for (int room : {1, 2, 3, 100})
                EXPECT_EQ(cut_bits(store, lap, expression, room), walked_cut_bits(store, outing, lap, expression, room))
                    << start << " .. " << end << " " << expression << " room " << room;
    }
}

// Times that fall make the whole outing walked. Every row between 1 and 2 s is kept wherever it
// lies, and all 7 rows are counted.
TEST_F(ChannelSeriesTest, TimesThatFallOrAreNoNumberAreWalked)
{
    // The clock starts again after row 4.
    const int restarted = add_outing(store, {"time", "speed"},
                                     {{0, 100}, {1, 101}, {2, 102}, {3, 103}, {1, 104}, {2, 105}, {3, 106}});
    const int lap = add_lap(store, restarted, 1, 2);
    EXPECT_THAT(series_of(lap, "speed"), ElementsAre(101, 102, 104, 105));
    EXPECT_EQ(series_row_count(store, lap), 7);

    // A time that is no number passes the walk's test for every lap.
    const int unnumbered = add_outing(store, {"time", "speed"},
                                      {{0, 200}, {std::nanf(""), 201}, {1, 202}, {3, 203}, {4, 204}});
    // Row 201, whose time is NaN, turns up in both the 3 to 4 s lap and the 0 to 0 s lap.
    EXPECT_THAT(series_of(add_lap(store, unnumbered, 3, 4), "speed"), ElementsAre(201, 203, 204));
    EXPECT_THAT(series_of(add_lap(store, unnumbered, 0, 0), "speed"), ElementsAre(200, 201));
}

// Asked together, series come out as they do one by one, with the same room: the same counts and
// values, untouched positions left alone, and unknown names joining the table in the same order.
// More requests than one walk takes are read in turns.
TEST_F(ChannelSeriesTest, SeveralSeriesAtOnceAreTheSeriesReadOneByOne)
{
    const int restarted = add_outing(store, {"time", "speed", "distance"},
                                     {{0, 100, 0}, {1, 101, 5}, {2, 102, 9}, {3, 103, 14}, {1, 104, 20}, {2, 105, 26}});
    // clang-format off
    const std::vector<std::pair<std::string, int>> asked{
        {"speed", 100}, {"rpm", 100}, {"distance", 100}, {"time", 100}, {"max[speed]", 100},
        {"speed", 2}, {"distance", 1}, {"speed", 0}, {"filter[speed,1]", 100}, {"gear", 100}, {"abs[distance]", 3},
    };
    // clang-format on
    for (const int lap : {add_lap(store, outing, 2.5f, 7.0f), add_lap(store, restarted, 1, 2)}) {
        // The store is copied before the combined call, so both paths start from the same name
        // table and must give rpm and gear the same ids.
        TelemetryStore one_by_one = store;
        std::vector<std::vector<float>> rooms;
        std::vector<SeriesRequest> requests;
        for (const auto& [expression, room] : asked)
            rooms.emplace_back(static_cast<std::size_t>(room) + 3, -1.0f);
        for (std::size_t k = 0; k < asked.size(); ++k)
            requests.push_back({asked[k].first,
                                std::span<float>(rooms[k]).first(static_cast<std::size_t>(asked[k].second) + 1)});
        // The combined call records each request's count in the request itself.
        get_channel_series(store, lap, requests);

        for (std::size_t k = 0; k < asked.size(); ++k) {
            std::vector<uint32_t> together{static_cast<uint32_t>(requests[k].count)};
            for (float value : rooms[k])
                together.push_back(std::bit_cast<uint32_t>(value));
            EXPECT_EQ(together, cut_bits(one_by_one, lap, asked[k].first, asked[k].second)) << asked[k].first;
        }
        EXPECT_EQ(store.channel_count, one_by_one.channel_count);
        for (int id = 1; id <= store.channel_count; ++id)
            EXPECT_EQ(store.channel_name(id), one_by_one.channel_name(id));
    }
}

// A long outing's time order is looked at in parts; a fall is seen wherever it lies, on a
// seam between parts as well.
TEST_F(ChannelSeriesTest, AFallAnywhereInALongOutingIsSeen)
{
    // A fall is tried at row 2, at rows 65536 to 65538 and at the last row. falling_row 0 matches
    // no row, because rows run from 1, so that outing's times only rise.
    constexpr int rows = 140000;
    for (const int falling_row : {0, 2, 65536, 65537, 65538, rows}) {
        TelemetryStore long_store;
        long_store.start_new_data_set("Monaco");
        ASSERT_TRUE(long_store.reserve_store_space(3 * rows));
        Rows times;
        for (int r = 1; r <= rows; ++r)
            times.push_back({r == falling_row ? -1.0f : float(r), 0});
        const int lap = add_lap(long_store, add_outing(long_store, {"time", "speed"}, times), 10, 20);
        // Row r holds time r, so the lap from 10 to 20 s keeps 11 rows. A rising outing is
        // searched and counts just those 11, while any fall forces a walk that counts all rows.
        EXPECT_EQ(series_row_count(long_store, lap), falling_row == 0 ? 11 : rows) << falling_row;
    }
}

// After restoring the empty checkpoint, the new outing reuses the same block index, start and
// layout. Keeping only 100 (1.5 s) shows the falling outing is walked rather than searched with
// the order learned for the rising one.
TEST_F(ChannelSeriesTest, ABlockOpenedAgainIsLookedAtAgain)
{
    const TelemetryStore::Checkpoint empty = store.checkpoint();
    const int rising = add_outing(store, {"time", "speed"}, {{0, 100}, {1, 101}, {2, 102}, {3, 103}});
    EXPECT_THAT(series_of(add_lap(store, rising, 1, 2), "speed"), ElementsAre(101, 102));

    // The same block index, start and layout, but now the times fall.
    store.restore(empty);
    const int falling = add_outing(store, {"time", "speed"}, {{1.5f, 100}, {0, 101}, {3, 102}, {3, 103}});
    ASSERT_EQ(falling, rising);
    EXPECT_THAT(series_of(add_lap(store, falling, 1, 2), "speed"), ElementsAre(100));
}

}  // namespace
}  // namespace lapscope
