/*
 * Tests how lap blocks and their text are built for an outing. build_lap_blocks turns the
 * TimingMarks of one flag into lap blocks under the outing. Each block holds lap number, start,
 * end and two sector times, with a LAPTIME/SECTOR description. The fastest lap is shown in the
 * next colour of the store's LapColourCycle, and other laps get hidden_colour. add_weather_text
 * and add_aid_codes then append to each lap's description the weather means over its rows and the
 * highest level of each aid, adding missing channel names to the store's table.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lapscope/data/telemetry/lap_blocks.h"
#include "lapscope/data/telemetry/lap_descriptions.h"
#include "lapscope/data/telemetry/timing_marks.h"
#include "support/hand_built_store.h"

namespace lapscope {
namespace {

using ::testing::FloatNear;
using ::testing::Pointwise;
using ::testing::StartsWith;

// The colour value held in block_extra[1] by every lap that is not shown.
constexpr double hidden_colour = 120 + 256 * 120 + 65536 * 250;

class LapsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.start_new_data_set("Monaco");
        // Each test gets one outing of a single row, and its lap blocks follow it in the block
        // table.
        outing = add_outing(store, {"time"}, {{0}});
    }

    // The marks the reader writes for one lap: both sectors (when given) and the lap line.
    void drive_lap(float lap_time, float sector1, float sector2)
    {
        // Sector marks carry the lap counter plus 0.1 or 0.2 as code and the elapsed sector time,
        // and the lap mark carries the plain counter and the lap time. The last field is absolute
        // time from lap_start, which starts at 100 and moves on by each lap time.
        const float code = static_cast<float>(lap_counter);
        if (sector1 > 0)
            marks.add({1, sector1, code + 0.1f, lap_start + sector1});
        if (sector2 > 0)
            marks.add({1, sector2, code + 0.2f, lap_start + sector2});
        marks.add({1, lap_time, code, lap_start + lap_time});
        lap_start += lap_time;
        ++lap_counter;
    }

    // Reads the lap block's five values: number, start, end, sector 1, sector 2.
    std::vector<float> lap_values(int lap)
    {
        std::vector<float> values;
        for (int offset = 0; offset < 5; ++offset)
            values.push_back(store.at(lap, offset));
        return values;
    }

    TelemetryStore store;
    TimingMarks marks;
    int outing = 0;
    int lap_counter = 1;
    float lap_start = 100;
};

TEST_F(LapsTest, LapsAreNumberedFromTwoWithSectorSplits)
{
    drive_lap(83.456f, 28.1f, 55.25f);
    drive_lap(90, 30, 60);
    ASSERT_TRUE(build_lap_blocks(store, marks, outing, 1));

    // There is one block per lap, right after the outing. The first lap's number is 2 although its
    // marks use code 1.
    ASSERT_EQ(store.block_count, outing + 2);
    const int first = outing + 1;
    EXPECT_EQ(store.block_type[first], block_lap);
    EXPECT_EQ(store.block_parent[first], outing);
    // Times print as minutes.seconds.milliseconds, so 83.456 s is 1.23.456.
    EXPECT_EQ(store.block_desc[first], "LAPTIME=1.23.456 SECTOR1=0.28.100 SECTOR2=0.55.250");
    EXPECT_THAT(lap_values(first), Pointwise(FloatNear(1e-3), std::vector<float>{2, 100, 183.456f, 28.1f, 55.25f}));
    // The second lap starts where the first ended, at 100 + 83.456.
    EXPECT_THAT(lap_values(first + 1), Pointwise(FloatNear(1e-3), std::vector<float>{3, 183.456f, 273.456f, 30, 60}));
    EXPECT_NEAR(store.get_lap_time(outing, 3), 90, 1e-3);
}

TEST_F(LapsTest, FastestLapIsShownInTheNextColour)
{
    drive_lap(95, 30, 60);
    drive_lap(88, 30, 60);
    drive_lap(91, 30, 60);
    // A copy of the cycle taken before building predicts the colour the fastest lap takes.
    LapColourCycle expected = store.lap_colours;
    ASSERT_TRUE(build_lap_blocks(store, marks, outing, 1));

    const auto& extras = store.block_extra;
    // The 88 s lap is the second block. Its extra 0 of 1 shows it, and extra 1 holds the colour.
    EXPECT_EQ(extras[outing + 2][0], 1);
    EXPECT_EQ(extras[outing + 2][1], expected.next_lap_colour());
    for (int hidden : {outing + 1, outing + 3}) {
        EXPECT_EQ(extras[hidden][0], 0);
        EXPECT_EQ(extras[hidden][1], hidden_colour);
    }
}

TEST_F(LapsTest, EqualFastestLapsAreBothShownInTheirOwnColours)
{
    drive_lap(88, 30, 60);
    drive_lap(90, 30, 60);
    drive_lap(88, 30, 60);
    LapColourCycle expected = store.lap_colours;
    ASSERT_TRUE(build_lap_blocks(store, marks, outing, 1));

    // Tied fastest laps each take the next colour in block order, so the copy is advanced twice.
    EXPECT_EQ(store.block_extra[outing + 1][1], expected.next_lap_colour());
    EXPECT_EQ(store.block_extra[outing + 3][1], expected.next_lap_colour());
    EXPECT_EQ(store.block_extra[outing + 3][0], 1);
    EXPECT_EQ(store.block_extra[outing + 2][0], 0);
}

TEST_F(LapsTest, LapWithoutSectorsIsDroppedAndOneSectorIsEnough)
{
    drive_lap(90, 30, 60);
    drive_lap(91, 0, 0);   // lap 3: no sector marks
    drive_lap(92, 0, 61);  // lap 4: only sector 2
    // Three laps push five values each; lap 3 has no sector mark and gets no block.
    const int tape_before = store.tape_used;
    ASSERT_TRUE(build_lap_blocks(store, marks, outing, 1));

    ASSERT_EQ(store.block_count, outing + 2);
    EXPECT_EQ(store.at(outing + 2, 0), 4);  // takes the dropped lap's block number
    // The missing sector 1 is stored as 0 and printed as 0.00.000, and sector 2's 61 s prints as
    // 1.01.000.
    EXPECT_EQ(store.at(outing + 2, 3), 0);
    EXPECT_FLOAT_EQ(store.at(outing + 2, 4), 61);
    EXPECT_THAT(store.block_desc[outing + 2], testing::EndsWith("SECTOR1=0.00.000 SECTOR2=1.01.000"));
    EXPECT_EQ(store.tape_used, tape_before + 15);  // the dropped lap's values stay used
    // Lap 3 cannot be found, so its time is the 9999 not-found value.
    EXPECT_EQ(store.get_lap_time(outing, 3), 9999);
}

TEST_F(LapsTest, WithoutMarksAPlaceholderTakesAColourAndYieldsNoLap)
{
    LapColourCycle expected = store.lap_colours;
    // With no marks, the build adds one placeholder mark with code 9999.
    ASSERT_TRUE(build_lap_blocks(store, marks, outing, 1));

    EXPECT_EQ(store.block_count, outing);
    ASSERT_EQ(marks.count(), 1);
    EXPECT_EQ(marks[1].code, 9999);
    // The placeholder used one colour, so the store's cycle is one step ahead of the copy.
    expected.next_lap_colour();
    EXPECT_EQ(store.lap_colours.next_lap_colour(), expected.next_lap_colour());
}

TEST_F(LapsTest, OnlyMarksWithTheGivenFlagCount)
{
    drive_lap(90, 30, 60);
    marks.add({2, 80, 2, 270});  // another flag: no lap, and not the fastest
    ASSERT_TRUE(build_lap_blocks(store, marks, outing, 1));

    EXPECT_EQ(store.block_count, outing + 1);
    // Only the flag-1 lap counts, and it is the fastest although the flag-2 mark's 80 is shorter.
    EXPECT_EQ(store.block_extra[outing + 1][0], 1);
}

TEST_F(LapsTest, FullBlockTableStopsCleanly)
{
    drive_lap(90, 30, 60);
    drive_lap(91, 30, 60);
    // Leaves one free block: the first lap fits, and the second makes the build return false.
    while (store.block_count < TelemetryStore::max_blocks - 1)
        store.open_block(block_car_setup, 0, "");
    const int tape_before = store.tape_used;

    EXPECT_FALSE(build_lap_blocks(store, marks, outing, 1));
    EXPECT_EQ(store.block_count, TelemetryStore::max_blocks);
    // Only the first lap's five values were pushed, and block ids stop at max_blocks.
    EXPECT_EQ(store.tape_used, tape_before + 5);
    EXPECT_EQ(store.at(TelemetryStore::max_blocks, 0), 2);
}

// Laps over an outing whose rows carry weather and aid columns.
class LapTextTest : public ::testing::Test {
protected:
    void SetUp() override { store.start_new_data_set("Monaco"); }

    // One lap over rows at times 0, 1, ...: aids1..3, fl tyre wear, weather.
    int lap_over(const Rows& aids_and_wear)
    {
        // Row i sits at time i, with air temp 21.2 + 0.1 i, track temp 30, rain 0 and dampness
        // 12.25. The lap runs from time 0 to the last row and covers every row.
        Rows rows;
        for (std::size_t i = 0; i < aids_and_wear.size(); ++i) {
            std::vector<float> row{float(i)};
            row.insert(row.end(), aids_and_wear[i].begin(), aids_and_wear[i].end());
            row.insert(row.end(), {21.2f + i * 0.1f, 30, 0, 12.25f});
            rows.push_back(row);
        }
        const int outing = add_outing(store,
                                      {"time", "aids1", "aids2", "aids3", "fl tyre wear", "air temp", "track temp",
                                       "rain", "track dampness"},
                                      rows);
        return add_lap(store, outing, 0, float(rows.size() - 1));
    }

    TelemetryStore store;
};

TEST_F(LapTextTest, AidCodesTakeEachAidsHighestLevel)
{
    // Each case lists aids1..3 and fl tyre wear per sample, and the expected string gives the
    // codes found, or none.
    struct Case {
        Rows samples;  // aids1, aids2, aids3, fl tyre wear
        const char* codes;
    };
    // clang-format off
    const Case cases[] = {
        {{{1 | 4, 0, 0, 1.0f}, {0, 0, 0, 0.9f}}, "TC1AB1"},
        {{{2, 0, 0, 1.0f}, {1, 0, 0, 0.9f}}, "TC2"},  // level 2 in one sample wins
        {{{0, 0, 0, 1.0f}, {0, 0, 0, 0.9f}}, "none"},
        {{{0, 0, 0, 1.0f}, {0, 0, 0, 0.95f}, {0, 0, 0, 1.0f}}, "TW1"},  // first and last wear equal
        {{{2 | 8 | 32 | 64, 128 | 16 | 4 | 1, 2 | 4, 1.0f}, {1 | 4 | 16 | 128, 64, 1 | 8, 0.9f}},
         "ST2OP1BP2SC2SP2TC2AB2IN1SH1CL1"},
        {{{0, 64 | 2 | 8 | 32, 16 | 32 | 64 | 128, 1.0f}, {0, 0, 0, 0.9f}}, "ST1"},  // unused bits
        {{{0.6f, 0, 0, 1.0f}, {2.5f, 0, 0, 0.9f}}, "TC2"},  // rounded to bytes, halves to even
        {{{0.4f, 0, 0, 1.0f}, {0, 0, 0, 0.9f}}, "none"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(aid_codes(store, lap_over(c.samples)), c.codes) << c.codes;
}

TEST_F(LapTextTest, LapWithoutSamplesOrWearChannelShowsNoAids)
{
    const int outing = add_outing(store, {"time", "aids1"}, {{0, 1}});
    // The outing has no fl tyre wear column. The lap at time 0 covers the one row and reports TC1,
    // while the lap from 5 to 6 covers no row and gives none.
    EXPECT_EQ(aid_codes(store, add_lap(store, outing, 0, 0)), "TC1");
    EXPECT_EQ(aid_codes(store, add_lap(store, outing, 5, 6)), "none");
}

TEST_F(LapTextTest, WeatherAndAidsAreAppendedToEveryLapOfTheOuting)
{
    const int lap = lap_over({{1, 0, 0, 1.0f}, {0, 0, 0, 0.9f}, {0, 0, 0, 0.8f}});
    const int outing = store.block_parent[lap];
    const int second = add_lap(store, outing, 2, 2);
    store.block_desc[lap] = "LAPTIME=1.00.000";
    store.block_desc[second] = "LAPTIME=0.01.000";

    // The returned text is the last lap's weather, and each lap gets its own means over its own
    // rows.
    const std::string weather = add_weather_text(store, outing, ',');
    add_aid_codes(store, outing);

    // Means: air 21.3, dampness 12.25 rounds up; the user's decimal mark.
    EXPECT_EQ(store.block_desc[lap],
              "LAPTIME=1.00.000    AIR_TEMP=21,3 TRK_TEMP=30,0 RAIN=0,0 TRK_WET=12,3 AIDS=[TC1]");
    // The second lap covers only row 2, so its air temp mean is 21.4.
    EXPECT_THAT(store.block_desc[second], StartsWith("LAPTIME=0.01.000    AIR_TEMP=21,4 "));
    EXPECT_EQ(weather, "    AIR_TEMP=21,4 TRK_TEMP=30,0 RAIN=0,0 TRK_WET=12,3");
    // The outing's own description gets nothing.
    EXPECT_EQ(store.block_desc[outing], "");

    // The decimal mark comes from the argument, here '.'.
    EXPECT_EQ(weather_text(store, lap, '.'), "    AIR_TEMP=21.3 TRK_TEMP=30.0 RAIN=0.0 TRK_WET=12.3");
}

// Many laps are read side by side once one lap with samples has been read: a channel the outing
// lacks joins the name table once, even when the first lap has no samples, and every lap gets
// the text it gets alone.
TEST_F(LapTextTest, ManyLapsGetTheTextsTheyGetAlone)
{
    Rows rows;
    for (int t = 0; t < 400; ++t)
        rows.push_back({float(t), float(t % 3), float(t % 5 == 0 ? 4 : 0), 20.0f + float(t % 7)});
    const int outing = add_outing(store, {"time", "aids1", "aids3", "air temp"}, rows);
    // This lap lies beyond the 400 rows, so it has no samples.
    std::vector<int> laps{add_lap(store, outing, 500, 600)};  // no samples
    for (int start = 0; start < 400; start += 10)
        laps.push_back(add_lap(store, outing, float(start), float(start + 9)));
    // The channel count before any text is added, used to find the names that join.
    const int names = store.channel_count;

    add_weather_text(store, outing, '.');
    add_aid_codes(store, outing);

    // The missing channels join in this order, once each, although forty-one laps are handled.
    const std::vector<std::string> joined{"track temp", "rain", "track dampness", "aids2", "fl tyre wear"};
    ASSERT_EQ(store.channel_count, names + static_cast<int>(joined.size()));
    for (std::size_t k = 0; k < joined.size(); ++k)
        EXPECT_EQ(store.channel_name(names + 1 + static_cast<int>(k)), joined[k]);
    for (const int lap : laps)
        EXPECT_EQ(store.block_desc[lap], weather_text(store, lap, '.') + " AIDS=[" + aid_codes(store, lap) + "]")
            << lap;
}

TEST_F(LapTextTest, OutingWithoutLapsHasNoWeatherText)
{
    const int outing = add_outing(store, {"time", "air temp"}, {{0, 20}});
    EXPECT_EQ(add_weather_text(store, outing), "");
    // A lap over no rows averages to 0.
    EXPECT_EQ(channel_average(store, add_lap(store, outing, 5, 6), "air temp"), 0);
}

}  // namespace
}  // namespace lapscope
