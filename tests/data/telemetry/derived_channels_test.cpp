/*
 * Tests compute_derived_channels, which rewrites an outing's computed columns in place on the
 * sample tape. Each test lays out rows with add_outing in the reader's column order, runs the
 * computation on one block, and reads cells back through series_block and column_of. From x and z
 * positions and times it derives distance and velocity. It also scales the three accelerations,
 * splits a legality byte into gear and wheels on track, and compares each wheel's speed with the
 * car's for wheelspin. Blocks without a velocity column stay untouched.
 */
#include "lapscope/data/telemetry/derived_channels.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lapscope/data/store/series_block.h"
#include "support/hand_built_store.h"

namespace lapscope {
namespace {

// Channels as the reader lays them out: the file's, then the computed ones.
// clang-format off
const std::vector<std::string> channels{
    "time", "x", "y", "z", "long accel", "lat accel", "vert accel", "gear and wheel legality", "wheels on track",
    "fr wheelspin", "fl wheelspin", "rr wheelspin", "rl wheelspin", "velocity", "gear", "distance"};

// One row's inputs. outing_of fills y with 7, wheels on track with 9, and lat and vert accel with
// two and three times accel.
struct Sample {
    float time, x, z;
    float legality = 0;
    std::vector<float> wheels{0, 0, 0, 0};  // fr, fl, rr, rl
    float accel = 0;
};
// clang-format on

constexpr double mph_scale = 2.2371365;

class DerivedChannelsTest : public ::testing::Test {
protected:
    void SetUp() override { store.start_new_data_set("Monaco"); }

    // Maps each Sample onto the sixteen columns; velocity, gear and distance start at 0 and are
    // left for the computation.
    int outing_of(const std::vector<Sample>& samples)
    {
        Rows rows;
        for (const Sample& s : samples)
            rows.push_back({s.time, s.x, 7, s.z, s.accel, 2 * s.accel, 3 * s.accel, s.legality, 9, s.wheels[0],
                            s.wheels[1], s.wheels[2], s.wheels[3], 0, 0, 0});
        return add_outing(store, channels, rows);
    }

    float value(int block, int row, const std::string& channel)
    {
        // Finds the channel's column in the block and reads that row's cell; row 1 is the first
        // sample.
        const auto rows = series_block(store, block);
        return store.sample_tape[rows->cell(row, column_of(store, *rows, store.channel_index(channel)))];
    }

    TelemetryStore store;
};

TEST_F(DerivedChannelsTest, SpeedAndDistanceFromPositionsAndTimes)
{
    const int outing = outing_of({{1, 3, 4}, {2, 3, 14}, {2.005f, 6, 18}, {3, 6, 18}});
    compute_derived_channels(store, outing);

    // Distance starts from the origin: the first sample lies 5 m from it.
    EXPECT_FLOAT_EQ(value(outing, 1, "distance"), 5);
    // Each step adds the x-z distance from the previous row: 10 m to row 2, then a 3-4-5 step of 5
    // m to row 3, then nothing.
    EXPECT_FLOAT_EQ(value(outing, 2, "distance"), 15);
    EXPECT_FLOAT_EQ(value(outing, 3, "distance"), 20);  // a step within 0.01 s still counts
    EXPECT_FLOAT_EQ(value(outing, 4, "distance"), 20);

    // 10 m in 1 s gives a speed of 10, stored multiplied by mph_scale.
    EXPECT_FLOAT_EQ(value(outing, 2, "velocity"), float(mph_scale * 10));
    EXPECT_FLOAT_EQ(value(outing, 1, "velocity"), value(outing, 2, "velocity"));  // the first takes the second's
    EXPECT_FLOAT_EQ(value(outing, 3, "velocity"), float(mph_scale * 10));         // too short a step keeps the speed
    EXPECT_FLOAT_EQ(value(outing, 4, "velocity"), 0);                             // standing still
    EXPECT_FLOAT_EQ(value(outing, 1, "y"), 7);                                    // height takes no part
}

TEST_F(DerivedChannelsTest, OneRowOutingKeepsItsOwnSpeed)
{
    // A single row measures from the origin at time 0: 10 m over 2 s gives 5. For the second
    // outing, 0.01 s is not above the 0.01 s limit, so its speed stays 0 though the distance
    // counts.
    const int moving = outing_of({{2, 6, 8}});
    const int instant = outing_of({{0.01f, 6, 8}});
    compute_derived_channels(store, moving);
    compute_derived_channels(store, instant);

    EXPECT_FLOAT_EQ(value(moving, 1, "velocity"), float(mph_scale * 10 / 2));
    EXPECT_FLOAT_EQ(value(instant, 1, "velocity"), 0);
    EXPECT_FLOAT_EQ(value(instant, 1, "distance"), 10);
}

TEST_F(DerivedChannelsTest, AccelerationsBecomeMultiplesOfG)
{
    // A raw 9.8055 must read back as exactly 1 g, and the doubled and tripled lateral and vertical
    // values as 2 and 3.
    const int outing = outing_of({{1, 0, 0, 0, {0, 0, 0, 0}, 9.8055f}});
    compute_derived_channels(store, outing);

    EXPECT_FLOAT_EQ(value(outing, 1, "long accel"), 1);
    EXPECT_FLOAT_EQ(value(outing, 1, "lat accel"), 2);
    EXPECT_FLOAT_EQ(value(outing, 1, "vert accel"), 3);
}

TEST_F(DerivedChannelsTest, GearAndWheelsOnTrackFromTheLegalityByte)
{
    struct Case {
        float legality;
        float gear;
        float wheels;
    };
    // The expected values fit gear as the upper four bits and wheels as the count of set lower
    // bits. 0x35 gives 3 and 2, 52.5 reads as 52 (gear 3, one wheel), 300 as 255 and -4 as 0.
    const Case cases[] = {{0x35, 3, 2}, {0x0F, 0, 4}, {0xF0, 15, 0}, {52.5f, 3, 1}, {300, 15, 4}, {-4, 0, 0}};
    for (const Case& c : cases) {
        const int outing = outing_of({{1, 0, 0, c.legality}});
        compute_derived_channels(store, outing);
        EXPECT_EQ(value(outing, 1, "gear"), c.gear) << c.legality;
        EXPECT_EQ(value(outing, 1, "wheels on track"), c.wheels) << c.legality;
    }
}

TEST_F(DerivedChannelsTest, WithoutLegalityGearStaysAndNoWheelIsOnTrack)
{
    // With no legality column, wheels on track is cleared from 9 to 0 while gear keeps its 0.
    const int outing = add_outing(store, {"time", "x", "z", "wheels on track", "velocity", "gear"},
                                  {{1, 0, 0, 9, 0, 0}});
    compute_derived_channels(store, outing);

    EXPECT_EQ(value(outing, 1, "gear"), 0);
    EXPECT_EQ(value(outing, 1, "wheels on track"), 0);
}

TEST_F(DerivedChannelsTest, WheelspinAgainstTheCarsSpeed)
{
    // 20 m/s between the two samples; a front wheel at 61 and a rear one at 64 roll freely.
    const int outing =
        outing_of({{1, 0, 0, 0, {0, 0, 0, 0}}, {2, 20, 0, 0, {61, -61, 64, 128}}, {3, 20, 0, 0, {61, 61, 64, 64}}});
    compute_derived_channels(store, outing);

    // Front wheels: 61 / 3.05 = 20 equals the car's 20, so spin is 0 less the 0.04 offset.
    EXPECT_NEAR(value(outing, 2, "fr wheelspin"), -0.04, 1e-6);
    EXPECT_NEAR(value(outing, 2, "fl wheelspin"), -0.04, 1e-6);  // rotation direction does not count
    // For the rear wheels 64 matches the car's 20 and 128 is twice that, and the rear offset is
    // 0.06, giving (40 - 20) / 20 - 0.06 for the second.
    EXPECT_NEAR(value(outing, 2, "rr wheelspin"), -0.06, 1e-6);
    EXPECT_NEAR(value(outing, 2, "rl wheelspin"), 1 - 0.06, 1e-6);  // spinning at twice the speed
    for (const char* wheel : {"fr wheelspin", "fl wheelspin", "rr wheelspin", "rl wheelspin"})
        EXPECT_EQ(value(outing, 3, wheel), 0) << wheel;  // standing still
}

// A long outing is worked on in parts, but speed and distance run on from row to row as in one
// walk: runs of steps too short to measure a speed lie at the start and across the parts' seams.
TEST_F(DerivedChannelsTest, ALongOutingGivesTheSpeedsAndDistancesOfOneWalk)
{
    std::vector<Sample> samples;
    float time = 0;
    for (int r = 1; r <= 40000; ++r) {
        // Short 0.005 s steps fall at rows 1-3 and in two runs around rows 16370-16400 and
        // 32760-32780; every other step is 0.02 s.
        const bool short_step = r <= 3 || (r >= 16370 && r <= 16400) || (r >= 32760 && r <= 32780);
        time += short_step ? 0.005f : 0.02f;
        const auto wave = [r](double period, double size) { return static_cast<float>(size * std::sin(r / period)); };
        // x creeps forward with a wobble, z and the fr wheel follow sine waves, and the other
        // wheels stay 0.
        samples.push_back({time, 0.3f * static_cast<float>(r) + wave(50, 20), wave(70, 30), 0, {wave(9, 40), 0, 0, 0}});
    }
    // Grows the tape so the 40000 rows and all their columns fit before the outing is added.
    ASSERT_TRUE(store.reserve_store_space(static_cast<int>(samples.size() * (channels.size() + 3))));
    const int outing = outing_of(samples);
    compute_derived_channels(store, outing);

    // A reference walk in double precision. Distance sums every x-z step, speed changes only when
    // a step takes more than 0.01 s, and fr wheelspin uses the front 3.05 divisor and 0.04 offset.
    double previous_time = 0, previous_x = 0, previous_z = 0, speed = 0, distance = 0;
    // Index 0 is a placeholder, so velocity[row] is that row's value and velocity[2] is row 2's.
    std::vector<float> velocity{0};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& sample = samples[i];
        const int row = static_cast<int>(i) + 1;
        const double step = std::sqrt((sample.x - previous_x) * (sample.x - previous_x) +
                                      (sample.z - previous_z) * (sample.z - previous_z));
        if (sample.time - previous_time > 0.01)
            speed = step / (sample.time - previous_time);
        distance += step;
        velocity.push_back(static_cast<float>(mph_scale * speed));
        const double spin = speed > 0 ? (std::abs(sample.wheels[0]) * (1 / 3.05) - speed) / speed - 0.04 : 0.0;
        // Floats are compared exactly, so the computed channels must equal this walk once rounded
        // to float.
        ASSERT_EQ(value(outing, row, "distance"), static_cast<float>(distance)) << row;
        ASSERT_EQ(value(outing, row, "fr wheelspin"), static_cast<float>(spin)) << row;
        // Row 1 is checked after the loop, since it takes row 2's speed rather than its own.
        if (row > 1) {
            ASSERT_EQ(value(outing, row, "velocity"), velocity.back()) << row;
        }
        previous_time = sample.time;
        previous_x = sample.x;
        previous_z = sample.z;
    }
    EXPECT_EQ(value(outing, 1, "velocity"), velocity[2]);
}

TEST_F(DerivedChannelsTest, OnlyOutingsWithAVelocityColumnChange)
{
    const int without_velocity = add_outing(store, {"time", "x", "z", "lat accel"}, {{1, 3, 4, 9.8055f}});
    const int delta = add_series_block(store, block_delta_series, 0, {"time", "x", "z", "velocity"}, {{1, 3, 4, 0}});
    const int lap = add_lap(store, without_velocity, 0, 1);
    const SampleTape before = store.sample_tape;

    // A non-outing block, an outing without velocity, block 0 and an id past block_count must each
    // leave every tape value as it was.
    for (int block : {without_velocity, delta, lap, 0, store.block_count + 1})
        compute_derived_channels(store, block);

    EXPECT_EQ(store.sample_tape, before);
}

}  // namespace
}  // namespace lapscope
