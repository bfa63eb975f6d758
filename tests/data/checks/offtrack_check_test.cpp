/*
 * Tests the off-track check: the crossing test for two segments, the search for a crossed boundary
 * in a track map, and check_lap_offtrack. check_lap_offtrack walks a lap in chords of eight
 * samples, breaks up a chord that crosses a boundary, draws the path on graph0, and counts
 * crossings and, on impact tracks, hard accelerations. Laps come from add_checked_lap and a
 * LapRecord whose default path runs one metre along x per 0.1 s sample, so an x value is also a
 * sample number. Later tests cover how the flag marker is drawn and how update_offtrack_flag
 * writes an OFFTRACK verdict into a lap's description.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "lapscope/data/checks/offtrack_check.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/track_map/track_map.h"
#include "lapscope/data/track_map/track_map_file.h"
#include "support/hand_built_store.h"
#include "support/test_data_context.h"
#include "support/track_map_files.h"
#include "tools/telemetry_writer/demo_outing.h"
#include "tools/track_map_maker/demo_track_map.h"

namespace lapscope {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The two path colours that drawn_path looks for, and the colour of the lines drawn at counted
// impacts.
constexpr Colour white = rgb(255, 255, 255);
constexpr Colour dark_red = rgb(50, 0, 0);
constexpr Colour impact_red = rgb(255, 50, 50);

// One segments_intersect case: segment a1–a2 against b1–b2, with the expected crossing point, or
// nullopt when there should be none.
struct Crossing {
    const char* name;
    GroundPoint a1, a2, b1, b2;
    std::optional<GroundPoint> expected;
};

TEST(SegmentsIntersect, CrossesOnlyWhereBothSegmentsReach)
{
    // Collinear overlap gives no point. In the last case the bounding boxes overlap but the lines
    // meet beyond an end of one segment, so a box test alone would report a crossing.
    const Crossing cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, GroundPoint{1, 1}},
        {"touching ends", {0, 0}, {1, 1}, {1, 1}, {2, 0}, GroundPoint{1, 1}},
        {"end on the other's middle", {0, 0}, {2, 0}, {1, 0}, {1, 3}, GroundPoint{1, 0}},
        {"collinear and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, std::nullopt},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, std::nullopt},
        {"boxes apart", {0, 0}, {1, 1}, {2, 0}, {3, -1}, std::nullopt},
        {"boxes overlap, lines meet beyond an end", {0, 0}, {2, 2}, {3, 0}, {1.8, 1.6}, std::nullopt},
    };
    for (const Crossing& c : cases) {
        // Names the case in any assertion message raised during this pass.
        SCOPED_TRACE(c.name);
        const auto found = segments_intersect(c.a1, c.a2, c.b1, c.b2);
        // Presence is asserted first, so the coordinates below are read only when both sides hold
        // a point.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_NEAR(found->x, c.expected->x, 1e-9);
            EXPECT_NEAR(found->z, c.expected->z, 1e-9);
        }
    }
}

// Builds a map on the fixture's track name in which every given segment becomes a boundary,
// whatever type it came with; each segment is given as x and z of one end, then x and z of the
// other.
TrackMap map_with_boundaries(std::initializer_list<TrackSegment> lines)
{
    TrackMap map;
    map.start_reading("Testring");
    for (TrackSegment line : lines) {
        line.type = segment_boundary;
        map.add_segment(line);
    }
    return map;
}

TEST(CrossesTrackBoundary, ReportsTheLastLineCrossedInTableOrder)
{
    // The path along z = 0 crosses the lines at x = 1 and x = 5; the third line, at x = 9 between
    // z = 5 and 6, is never reached.
    const TrackMap map = map_with_boundaries({{1, -1, 1, 1}, {5, -1, 5, 1}, {9, 5, 9, 6}});
    const auto crossing = crosses_track_boundary(map, {0, 0}, {6, 0});
    ASSERT_TRUE(crossing);
    // Both lines are crossed, and the one at x = 5 comes later in the table, so its point is the
    // one returned.
    EXPECT_DOUBLE_EQ(crossing->x, 5);
    // From x = 6 to 8 no line is met, and an empty map yields nothing.
    EXPECT_FALSE(crosses_track_boundary(map, {6, 0}, {8, 0}));
    EXPECT_FALSE(crosses_track_boundary(TrackMap{}, {0, 0}, {6, 0}));
}

// One lap of an outing, samples every 0.1 s; `path` gives the x and z of sample i (from 1) and
// `extra` any more channels.
struct LapRecord {
    // Sample i lies at 0.1·(i − 1) s, so the default 25 samples span 2.4 s.
    int samples = 25;
    // Default path: x equals the sample number and z stays 0.
    std::function<GroundPoint(int)> path = [](int i) { return GroundPoint{double(i), 0}; };
    // Zero accelerations by default, so no sample counts as an impact.
    std::function<float(int)> lat_accel = [](int) { return 0.0f; };
    std::function<float(int)> long_accel = [](int) { return 0.0f; };
};

// Writes the record as a new outing with time, position and both accelerations, then adds a lap
// over the whole outing and returns it; every call adds another outing and lap to the same store.
int add_checked_lap(TelemetryStore& store, const LapRecord& record)
{
    Rows rows;
    for (int i = 1; i <= record.samples; ++i) {
        const GroundPoint p = record.path(i);
        rows.push_back({0.1f * float(i - 1), float(p.x), float(p.z), record.lat_accel(i), record.long_accel(i)});
    }
    const int outing = add_outing(store, {"time", "x", "z", "lat accel", "long accel"}, rows);
    // The lap ends at the last sample's time, for example 2.4 s for 25 samples.
    return add_lap(store, outing, 0, 0.1f * float(record.samples - 1));
}

class OfftrackCheckTest : public ::testing::Test {
protected:
    // Testring counts no impacts, so accelerations matter only where a test switches the data set.
    OfftrackCheckTest() { data.store.start_new_data_set("Testring"); }

    // Adds the record as a fresh lap and returns how many off-track events the check counted, over
    // the whole lap or over its last `seconds`.
    int check(const LapRecord& record, double seconds = whole_lap)
    {
        const int lap = add_checked_lap(data.store, record);
        return check_lap_offtrack(data.context, map, lap, seconds);
    }
    RecordingSurface& panel() { return data.window.graph0; }
    // The path segments drawn, as (first x, last x) of each.
    std::vector<std::pair<double, double>> drawn_path() const
    {
        std::vector<std::pair<double, double>> path;
        for (const SurfaceCall& call : data.window.graph0.calls_of("line"))
            if (call.colour == white || call.colour == dark_red)
                path.emplace_back(call.args[0], call.args[2]);
        return path;
    }

    TestDataContext data;
    // One boundary across the default path, between samples 13 and 14.
    TrackMap map = map_with_boundaries({{13.5, -1, 13.5, 1}});
};

TEST_F(OfftrackCheckTest, CrossingInsideAChordIsFoundByHalvingTheStep)
{
    // Default lap of 25 samples, with one crossing at x = 13.5.
    EXPECT_EQ(check({}), 1);

    // Chords run 1–9, 9–17 and 17–25. The crossed chord 9–17 is drawn as 9–13, which meets no
    // line, and then as single-sample steps from 13 to 17 around the crossing.
    EXPECT_THAT(drawn_path(), ElementsAre(Pair(1, 9), Pair(9, 13), Pair(13, 14), Pair(14, 15), Pair(15, 16),
                                          Pair(16, 17), Pair(17, 25)));
    const auto flags = panel().calls_of("ellipse");
    ASSERT_EQ(flags.size(), 1u);
    // The flag stands at the exact crossing point, not at a sample.
    EXPECT_DOUBLE_EQ(flags[0].args[0], 13.5);
    EXPECT_DOUBLE_EQ(flags[0].args[1], 0);
    EXPECT_THAT(panel().printed_texts(), ElementsAre("offroad"));
}

TEST_F(OfftrackCheckTest, OffAndBackWithinOneChordIsNotSeen)
{
    // A boundary along z = 2; the path is out at z = 5 for samples 3 to 5 and back at z = 0 by
    // sample 6.
    map = map_with_boundaries({{0, 2, 100, 2}});
    LapRecord record;
    record.path = [](int i) { return GroundPoint{double(i), i >= 3 && i <= 5 ? 5.0 : 0.0}; };
    // The chord joins samples 1 and 9, both at z = 0, so its straight line never meets the
    // boundary and the excursion is not counted.
    EXPECT_EQ(check(record), 0);
    EXPECT_EQ(panel().count("ellipse"), 0);
}

TEST_F(OfftrackCheckTest, DrawsTheTestedPathInColourRuns)
{
    // No boundaries, so only the drawing is under test.
    map = TrackMap{};
    LapRecord record;
    // 161 samples make 20 chords of eight samples each.
    record.samples = 8 * 20 + 1;
    EXPECT_EQ(check(record), 0);

    std::vector<Colour> colours;
    for (const SurfaceCall& call : panel().calls_of("line"))
        colours.push_back(call.colour);
    // One line per chord, coloured in runs of 7 white, then 8 dark red, then 5 white.
    ASSERT_EQ(colours.size(), 20u);
    EXPECT_EQ(std::count(colours.begin(), colours.begin() + 7, white), 7);
    EXPECT_EQ(std::count(colours.begin() + 7, colours.begin() + 15, dark_red), 8);
    EXPECT_EQ(std::count(colours.begin() + 15, colours.end(), white), 5);
    EXPECT_EQ(panel().draw_width(), 3);
    // The window is pumped once per chord.
    EXPECT_EQ(data.window.pump_count, 20);
}

TEST_F(OfftrackCheckTest, SecondsLimitTheCheckToChordsStartingInTheLastOnes)
{
    // Boundaries near samples 50 and 150, about 5 s and 15 s into the 16 s lap.
    map = map_with_boundaries({{50.5, -1, 50.5, 1}, {150.5, -1, 150.5, 1}});
    LapRecord record;
    record.samples = 161;  // 16 seconds
    EXPECT_EQ(check(record, whole_lap), 2);
    // Clears graph0's record so that drawn_path below sees only the second, limited run.
    panel().forget_calls();
    // Only the crossing near 15 s lies in a chord that starts within the last 5 s.
    EXPECT_EQ(check(record, 5), 1);
    // Chords start at samples 1, 9, ...; those at 113 (11.2 s) and later lie in the last 5 s.
    EXPECT_EQ(drawn_path().front().first, 113);
}

TEST_F(OfftrackCheckTest, FewerThanNineSamplesTestNothing)
{
    data.store.start_new_data_set("Monaco");
    LapRecord record;
    record.samples = 8;
    // Even with a large lateral acceleration on every sample, eight samples are one short of a
    // chord from sample 1 to sample 9, so nothing is counted or drawn.
    record.lat_accel = [](int) { return 20.0f; };
    EXPECT_EQ(check(record), 0);
    EXPECT_TRUE(panel().calls_of("line").empty());
}

TEST_F(OfftrackCheckTest, ImpactsCountOnlyOnTheImpactTracks)
{
    map = TrackMap{};
    LapRecord record;
    // Lateral values are 12.0 at sample 5 and −12.5 at samples 10 to 12; longitudinal values are
    // 30.5 at sample 20 and 30.0 at sample 21.
    record.lat_accel = [](int i) { return i == 5 ? 12.0f : i >= 10 && i <= 12 ? -12.5f : 0.0f; };
    record.long_accel = [](int i) { return i == 20 ? 30.5f : i == 21 ? 30.0f : 0.0f; };

    EXPECT_EQ(check(record), 0) << "Testring is no impact track";

    data.store.start_new_data_set("MONACO");
    // On MONACO, samples 10–12 and 20 count: a lateral magnitude above 12 or a longitudinal one
    // above 30, while exactly 12.0 and 30.0 do not.
    EXPECT_EQ(check(record), 3 + 1);
    std::vector<double> crossed_at;
    for (const SurfaceCall& call : panel().calls_of("line"))
        if (call.colour == impact_red)
            crossed_at.push_back((call.args[0] + call.args[2]) / 2);
    // Each counted sample gets two impact lines centred on it.
    EXPECT_THAT(crossed_at, ElementsAre(10, 10, 11, 11, 12, 12, 20, 20));
}

TEST(OfftrackMarkers, FlagOnAPoleWithItsLabel)
{
    RecordingSurface panel;
    panel.set_scale(0, 300, 600, 0);  // w = 10
    panel.set_font_size(8);
    // Drops the scale and font calls so that the log holds only what the marker draws.
    panel.forget_calls();
    draw_offtrack_marker(panel, 100, 50, "offroad");

    // The log fixes the order: an ellipse at the foot, a filled box above it, a pole from the foot
    // to the box's top, then the label at the top right in font 10. Afterwards the draw width goes
    // back to 1 and the font size to the 8 set before.
    EXPECT_EQ(panel.log(), "set_draw_width 2\n"
                           "set_fore_colour #C8C8C8\n"
                           "ellipse 100 50 6.66667 0.5 #C8C8C8\n"
                           "set_fill_colour #0000C8\n"
                           "set_fill_style solid\n"
                           "box 100 60 110 70 #C8C8C8\n"
                           "set_fill_style transparent\n"
                           "set_fore_colour #AAAAAA\n"
                           "line 100 50 100 70 #AAAAAA\n"
                           "set_draw_width 1\n"
                           "set_font_size 10\n"
                           "set_current_position 110 70\n"
                           "print 110 70 #AAAAAA \"offroad\"\n"
                           "set_font_size 8\n");
}

class OfftrackFlagTest : public OfftrackCheckTest {
protected:
    // A writable reference to a lap's description, where update_offtrack_flag writes its verdict.
    std::string& text(int lap) { return data.store.block_desc[static_cast<std::size_t>(lap)]; }
};

TEST_F(OfftrackFlagTest, CheckingTwiceLeavesOneVerdictAtTheEnd)
{
    map = TrackMap{};
    const int lap = add_checked_lap(data.store, {});
    // A stale FAILED verdict sits in the middle of the text.
    text(lap) = "LAPTIME=83.456 OFFTRACK=FAILED SECTOR1=30.1";

    update_offtrack_flag(data.context, map, lap);
    // The old verdict is gone and PASS now ends the text; a second call leaves it as it is.
    EXPECT_EQ(text(lap), "LAPTIME=83.456 OFFTRACK=PASS");
    update_offtrack_flag(data.context, map, lap);
    EXPECT_EQ(text(lap), "LAPTIME=83.456 OFFTRACK=PASS");
    // Each update asks for one timing refresh, both times with false.
    EXPECT_THAT(data.window.timing_refreshes, ElementsAre(false, false));
}

TEST_F(OfftrackFlagTest, TheLastFiveSecondsOfThePreviousLapCountToo)
{
    // Two laps of one outing, 10 s each, driving along x one metre per sample.
    Rows rows;
    // Sample i is at x = i and time 0.1·(i − 1), so x = 20.5 is about 2 s in and x = 95.5 about
    // 9.5 s in.
    for (int i = 1; i <= 201; ++i)
        rows.push_back({0.1f * float(i - 1), float(i), 0, 0, 0});
    const int outing = add_outing(data.store, {"time", "x", "z", "lat accel", "long accel"}, rows);
    // The last argument is the lap number; both verdicts below appear with a leading space.
    const int first = add_lap(data.store, outing, 0, 10, 2);
    const int second = add_lap(data.store, outing, 10, 20, 3);

    map = map_with_boundaries({{20.5, -1, 20.5, 1}});  // 2 s into the first lap
    update_offtrack_flag(data.context, map, first);
    update_offtrack_flag(data.context, map, second);
    // A crossing 2 s into the first lap fails that lap but falls outside its last 5 s, so the
    // second lap passes.
    EXPECT_EQ(text(first), " OFFTRACK=FAILED");
    EXPECT_EQ(text(second), " OFFTRACK=PASS");

    map = map_with_boundaries({{95.5, -1, 95.5, 1}});  // 9.5 s into the first lap
    // At 9.5 s the crossing lies inside the first lap's last 5 s, so now the second lap fails as
    // well.
    update_offtrack_flag(data.context, map, second);
    EXPECT_EQ(text(second), " OFFTRACK=FAILED");
}

// The demo outing on the demo track's map: the one lap that runs wide at the Vale sweeper
// fails, every other lap passes.
TEST(DemoTrackMap, OneDemoLapLeavesTheTrack)
{
    TestDataContext data;
    // Loading the demo outing from the program folder sets the store's map track name.
    const auto telemetry = data.program_folder.write("telemetry.spt", make_demo_outing({}));
    load_telemetry_file(data.context, telemetry);
    ASSERT_EQ(data.store.map_track_name, demo_track_name());
    // The demo map is saved sealed under that track name, then read back the way the program finds
    // maps, and it must be accepted.
    save_track_map(data.program_folder, demo_track_name(), sealed_track_map(demo_track_map(), demo_track_name()));
    TrackMap map;
    refresh_track_map(map, data.store.map_track_name, data.program_folder.path(), data.log);
    ASSERT_TRUE(map.track_file_valid());

    std::vector<float> failed_laps;
    int laps = 0;
    // Blocks are numbered from 1 and only lap blocks are checked; value 0 of a failing lap is
    // recorded as its lap number.
    for (int b = 1; b <= data.store.block_count; ++b) {
        if (data.store.block_type[static_cast<std::size_t>(b)] != block_lap)
            continue;
        ++laps;
        update_offtrack_flag(data.context, map, b);
        if (get_field_value(data.store.block_desc[static_cast<std::size_t>(b)], "OFFTRACK") == "FAILED")
            failed_laps.push_back(data.store.at(b, 0));
    }
    EXPECT_GE(laps, 7);
    EXPECT_THAT(failed_laps, ElementsAre(6));  // the demo's fourth flying lap
}

}  // namespace
}  // namespace lapscope
