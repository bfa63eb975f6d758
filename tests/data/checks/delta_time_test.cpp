/*
 * Tests delta times. interpolate_at and ReferenceCurve find a value along a reference's points at
 * a given distance, with the start of the arrays as a point of its own. calculate_delta_times
 * makes one lap the reference and writes a delta series block for laps, whose dtime channel grows
 * as a lap falls behind the reference at the same distance. The tests also cover reusing blocks on
 * a second run, the progress display and busy state, and laps longer than the reference.
 */
#include "lapscope/data/checks/delta_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lapscope/data/store/channel_series.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "support/hand_built_store.h"
#include "support/test_data_context.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace lapscope {
namespace {

// With n = 3 the points after the start are used: 3.0 lies between (2, 20) and (4, 60), giving 40,
// and 5.0 continues that line's slope of 20 to 80.
TEST(InterpolateAt, FollowsTheReferencePointsAndItsStart)
{
    const std::vector<float> x{0, 1, 2, 4};
    const std::vector<float> y{0, 10, 20, 60};
    EXPECT_DOUBLE_EQ(interpolate_at(y, x, 3, 3.0), 40.0);
    EXPECT_DOUBLE_EQ(interpolate_at(y, x, 3, 0.5), 5.0);   // between the start (0, 0) and the first point
    EXPECT_DOUBLE_EQ(interpolate_at(y, x, 3, 5.0), 80.0);  // beyond the end: line through the last two points
    const std::vector<float> one_x{0, 2};
    const std::vector<float> one_y{0, 4};
    EXPECT_DOUBLE_EQ(interpolate_at(one_y, one_x, 1, 3.0), 6.0);  // one point: the line from the start

    // The points at 1 and 1.00005 are so close that 1.00001 gives the later point's 77, not the
    // 23.4 a line between them would give.
    const std::vector<float> close_x{0, 1, 1.00005f, 4};
    const std::vector<float> close_y{0, 10, 77, 40};
    EXPECT_DOUBLE_EQ(interpolate_at(close_y, close_x, 3, 1.00001), 77.0);
}

TEST(InterpolateAt, DistancesThatFallFindTheFirstPointBeyondAsAScanWould)
{
    // x falls from 5 back to 2, and 3.5 goes to the first point past it when scanning from the
    // start, x = 5: 10 + 10 × 2.5 / 4 = 16.25.
    const std::vector<float> x{0, 1, 5, 2, 3, 4};
    const std::vector<float> y{0, 10, 20, 30, 40, 50};
    EXPECT_DOUBLE_EQ(interpolate_at(y, x, 5, 3.5), 16.25);  // between positions 1 and 2
}

// One curve asked in turn, as a lap's samples ask it, answers each distance as a fresh curve does:
// rising, repeated, back to the start as the next lap does, beyond the last point and no number.
TEST(ReferenceCurveAt, AnswersASeriesOfDistancesAsEachAlone)
{
    const std::vector<float> x{0, 1, 2, 2, 4, 7};
    const std::vector<float> y{0, 10, 20, 25, 40, 70};
    // The queries rise, repeat, drop back, go past the last point, go below zero and include NaN,
    // and each must equal a fresh interpolate_at; NaN never equals itself, so two NaNs count as
    // the same here.
    const ReferenceCurve curve(y, x, 5);
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (double x0 : {0.5, 1.0, 1.5, 2.0, 2.0, 3.0, 6.9, 0.2, 3.5, 7.0, 9.0, 2.5, -1.0, std::nan(""), 4.0})
        EXPECT_TRUE(same(curve.at(x0), interpolate_at(y, x, 5, x0))) << x0;
}

// An outing of two laps at 8 samples a second: the reference covers 3000 m at 50 m/s, the
// second lap drives the same distance at 45 m/s, so it loses 0.1 s every second.
struct TwoLaps : ::testing::Test {
    TestDataContext data;
    int outing = 0;
    int reference = 0;
    int slower = 0;

    // The first run is 481 rows up to 60 s and 3000 m, and the second is 534 rows from 100 s,
    // starting at 3000 m.
    void SetUp() override
    {
        TelemetryStore& store = data.store;
        store.start_new_data_set("Marsden Park");
        Rows rows;
        for (int k = 0; k <= 480; ++k)
            rows.push_back({k / 8.0f, 50.0f * (k / 8.0f)});
        for (int k = 0; k <= 533; ++k)
            rows.push_back({100 + k / 8.0f, 3000 + 45.0f * (k / 8.0f)});
        outing = add_outing(store, {"time", "distance"}, rows);
        reference = add_lap(store, outing, 0, 60);
        // The slower lap ends after 3000 / 45 ≈ 66.67 s, by which time it has covered the same
        // 3000 m.
        slower = add_lap(store, outing, 100, 100 + 3000 / 45.0f);
    }

    std::vector<float> delta_of(int lap)
    {
        // 0 means the lap has no series and -1 more than one, so a positive result is a lap's only
        // series.
        const int series = delta_series(lap);
        std::vector<float> values(2000);
        // The vector is cut to the count plus one because index 0 is left unused.
        values.resize(static_cast<std::size_t>(get_channel_series(data.store, series, "dtime", values)) + 1);
        return values;
    }
    std::vector<float> time_of(int lap)
    {
        std::vector<float> values(2000);
        values.resize(static_cast<std::size_t>(get_channel_series(data.store, lap, "time", values)) + 1);
        return values;
    }
    int delta_series(int lap) const
    {
        int found = 0;
        for (int b = 1; b <= data.store.block_count; ++b)
            if (data.store.block_type[b] == block_delta_series && data.store.block_parent[b] == lap)
                found = found == 0 ? b : -1;  // -1: more than one
        return found;
    }
};

TEST_F(TwoLaps, TheReferenceIsZeroAndASlowerLapFallsBehindSteadily)
{
    calculate_delta_times(data.context, reference, 0);

    EXPECT_EQ(data.store.reference_lap, reference);
    const std::vector<float> at_reference = delta_of(reference);
    // 481 samples and the unused slot 0.
    ASSERT_EQ(at_reference.size(), 482u);
    for (std::size_t i = 1; i < at_reference.size(); ++i)
        EXPECT_EQ(at_reference[i], 0.0f);

    const std::vector<float> delta = delta_of(slower);
    const std::vector<float> time = time_of(slower);
    ASSERT_EQ(delta.size(), 535u);
    EXPECT_EQ(delta[1], 0.0f);
    // At lap time t the slower lap has covered 45t m, which the reference reached at 0.9t, so the
    // delta is 0.1t.
    for (std::size_t i = 1; i + 1 < delta.size(); ++i)
        EXPECT_NEAR(delta[i], 0.1 * time[i], 1e-3) << i;
    // The last sample has no later point; it keeps its neighbour's value.
    EXPECT_EQ(delta.back(), delta[delta.size() - 2]);

    const int series = delta_series(slower);
    // The series block stores its lap as a negated block number in both of its first two extra
    // slots, and its value at 5 is the index of the dtime channel.
    EXPECT_EQ(data.store.block_extra[series][0], -slower);
    EXPECT_EQ(data.store.block_extra[series][1], -slower);
    EXPECT_EQ(data.store.block_desc[series], "");
    EXPECT_EQ(data.store.at(series, 2), 3.0f);
    EXPECT_EQ(data.store.channel_name(static_cast<int>(data.store.at(series, 5))), "dtime");
}

TEST_F(TwoLaps, ASecondRunReusesEachLapsSeries)
{
    // The second run must leave the block count and tape use as they were and give the same
    // values, so each lap's series is rewritten in place.
    calculate_delta_times(data.context, reference, 0);
    const int blocks = data.store.block_count;
    const int tape = data.store.tape_used;
    const std::vector<float> first = delta_of(slower);

    calculate_delta_times(data.context, reference, 0);
    EXPECT_EQ(data.store.block_count, blocks);
    EXPECT_EQ(data.store.tape_used, tape);
    EXPECT_EQ(delta_of(slower), first);
    EXPECT_GT(delta_series(slower), 0);
}

TEST_F(TwoLaps, ShowsProgressPerLapAndPutsTheWindowBack)
{
    calculate_delta_times(data.context, reference, 0);

    // Lap 2 of 3 blocks, then lap 3 of 4 (the first series has been added).
    EXPECT_EQ(data.window.progress_captions, (std::vector<std::string>{"Calculating...67%", "Calculating...75%"}));
    // The progress bar's filled width is the fraction done times 100: 2/3 gives 66.67.
    std::vector<SurfaceCall> boxes;
    for (const SurfaceCall& call : data.window.progress.calls)
        if (call.op == "filled_box")
            boxes.push_back(call);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(boxes[0].args[2], 200.0 / 3, 1e-9);
    // Both colours fit red = 255 × fraction and blue = 100 × (1 − fraction), truncated: 255 × 2/3
    // = 170 and 100/3 = 33.3.
    EXPECT_EQ(boxes[0].colour, rgb(170, 0, 33));
    EXPECT_EQ(boxes[1].colour, rgb(191, 0, 25));  // 191.25 and 25

    // Busy and progress are each turned on once and then off again.
    EXPECT_EQ(data.window.busy_changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(data.window.progress_visibility, (std::vector<bool>{true, false}));
}

TEST_F(TwoLaps, WithoutLapsToProcessTheReferenceIsStillSetAndShown)
{
    // The slower lap's flag is cleared first, and a first block past the last one leaves no lap to
    // process, yet the lap is still made the reference and flagged.
    data.store.block_extra[slower][0] = 0;
    calculate_delta_times(data.context, slower, data.store.block_count + 1);

    EXPECT_EQ(data.store.reference_lap, slower);
    EXPECT_EQ(data.store.block_extra[slower][0], 1.0);
    EXPECT_EQ(delta_series(slower), 0);
    EXPECT_FALSE(data.window.busy);
    EXPECT_FALSE(data.window.progress_visible);
}

TEST_F(TwoLaps, AReferenceFromAReferenceFileIsHiddenWhenReplaced)
{
    TelemetryStore& store = data.store;
    // The reference outing and its lap stand for a reference file; the lap is flagged in extra
    // slot 0 and is the current reference.
    const int reference_outing = add_series_block(store, block_reference_outing, 0, {"time", "distance"},
                                                  {{0, 0}, {30, 1500}, {60, 3000}});
    const int from_file = add_lap(store, reference_outing, 0, 60, 1);
    store.block_extra[from_file][0] = 1;
    store.reference_lap = from_file;

    calculate_delta_times(data.context, slower, 0);

    // Choosing another lap clears the old reference's flag and sets the new one's.
    EXPECT_EQ(store.block_extra[from_file][0], 0.0);
    EXPECT_EQ(store.block_extra[slower][0], 1.0);
    EXPECT_EQ(store.reference_lap, slower);
}

TEST(DeltaTimes, LongLapsGetWholeSeriesEvenWithoutReservedRoom)
{
    TestDataContext data;
    TelemetryStore& store = data.store;
    store.start_new_data_set("Marsden Park");
    constexpr int samples = 60000;  // more than a reset tape holds, so the room is exactly this
    Rows rows;
    for (int k = 0; k < samples; ++k)
        rows.push_back({k / 8.0f, 40.0f * (k / 8.0f)});
    // Only the room the outing and lap need is reserved, so the tape is full before the delta run,
    // as the next check confirms.
    ASSERT_TRUE(store.reserve_store_space(3 + 2 + 2 * samples + 5));
    const int outing = add_outing(store, {"time", "distance"}, rows);
    const int lap = add_lap(store, outing, 0, samples / 8.0f);
    ASSERT_EQ(store.tape_used, store.tape_capacity);

    calculate_delta_times(data.context, lap, 0);

    // Block 3 is the new series; it holds the sample count at 1, and the tape grows by 5 plus
    // three values a sample, past the room that was reserved.
    ASSERT_EQ(store.block_count, 3);
    EXPECT_EQ(store.block_type[3], block_delta_series);
    EXPECT_EQ(store.at(3, 1), static_cast<float>(samples));
    EXPECT_EQ(store.tape_used, store.block_start[3] + 5 + 3 * samples);
}

// The demo's lap 6 as reference, with the quicker driver's outing beside it: past the
// reference's end each longer lap's delta goes on from where it was.
TEST(DeltaTimes, PastAShorterReferencesEndTheDeltaGoesOnFromItsLastValue)
{
    TestDataContext data;
    TelemetryStore& store = data.store;
    // Two demo outings are written and loaded through the telemetry reader, the second driven by
    // the reference driver.
    load_telemetry_file(data.context, data.program_folder.write("telemetry.spt", make_demo_outing({})));
    DemoOutingOptions quicker;
    quicker.driver = demo_reference_driver;
    load_telemetry_file(data.context, data.program_folder.write("quicker.spt", make_demo_outing(quicker)));
    int reference = 0;
    std::vector<int> laps;
    for (int b = 1; b <= store.block_count; ++b)
        if (store.block_type[static_cast<std::size_t>(b)] == block_lap) {
            laps.push_back(b);
            // The first lap whose value at 0 is 6 becomes the reference.
            if (store.at(b, 0) == 6.0f && reference == 0)
                reference = b;
        }
    ASSERT_NE(reference, 0);
    calculate_delta_times(data.context, reference, 0);

    // series_of reads a lap's last delta series; slot 0 of the result is unused.
    const auto series_of = [&](int lap, const char* channel) {
        int series = 0;
        for (int b = 1; b <= store.block_count; ++b)
            if (store.block_type[static_cast<std::size_t>(b)] == block_delta_series &&
                store.block_parent[static_cast<std::size_t>(b)] == lap)
                series = b;
        std::vector<float> values(200000);
        values.resize(static_cast<std::size_t>(get_channel_series(store, series, channel, values)) + 1);
        return values;
    };
    const float reference_end = series_of(reference, "distance").back();
    int longer_laps = 0;
    for (int lap : laps) {
        const std::vector<float> distance = series_of(lap, "distance");
        const std::vector<float> delta = series_of(lap, "dtime");
        // Laps ending less than 1 m past the reference's end are skipped, as is the reference
        // itself.
        if (lap == reference || distance.back() < reference_end + 1)
            continue;
        ++longer_laps;
        SCOPED_TRACE(store.at(lap, 0));
        std::size_t i = 1;
        // The search stops at the last sample before the reference's end; from the next sample on,
        // the delta must stay within 0.1 s of its value there.
        while (distance[i + 1] <= reference_end)
            ++i;
        const float at_end = delta[i];
        EXPECT_LT(std::abs(at_end), 5.0f);
        for (++i; i < delta.size(); ++i)
            ASSERT_NEAR(delta[i], at_end, 0.1f) << "at " << distance[i] << " m, past the reference's end";
    }
    // At least one longer lap is needed, or the checks in the loop would prove nothing.
    EXPECT_GT(longer_laps, 0);
}

}  // namespace
}  // namespace lapscope
