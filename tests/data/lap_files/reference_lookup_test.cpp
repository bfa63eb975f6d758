#include "lapscope/data/lap_files/reference_lookup.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/lap_files/lap_file_writer.h"
#include "lapscope/data/store/channel_series.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "lapscope/data/text/description_text.h"
#include "support/hand_built_store.h"
#include "support/test_data_context.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace lapscope {
namespace {

// One lap of `track_file` at 50 m/s from `start` on, in an outing of its own.
int add_driven_lap(TelemetryStore& store, const std::string& track_file, float start)
{
    Rows rows;
    for (int k = 0; k <= 480; ++k)
        rows.push_back({start + k / 8.0f, 50.0f * (k / 8.0f)});
    const int outing = add_outing(store, {"time", "distance"}, rows);
    store.block_desc[outing] = "DRIVER=Robin Hale TRACK=" + track_file + " VERSION=2002.58";
    return add_lap(store, outing, start, start + 60);
}

// A program folder and the data of a telemetry load on Marsden Park: one outing, one lap.
struct AfterALoad : ::testing::Test {
    TestDataContext data;
    int new_lap = 0;

    void SetUp() override
    {
        data.store.start_new_data_set("Marsden Park");
        new_lap = add_driven_lap(data.store, "Marsden Park.gdb", 0);
    }

    // A reference lap file in the program folder, saved from a lap that starts at `start`.
    void write_reference(const std::filesystem::path& path, float start,
                         const std::string& track_file = "Marsden Park.gdb")
    {
        TestDataContext maker;
        maker.store.start_new_data_set("Maker");
        const int lap = add_driven_lap(maker.store, track_file, start);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(save_lap_file(maker.context, path, lap, lap_file::all_detail));
    }

    float reference_start() const { return data.store.at(data.store.reference_lap, 1); }
    bool has_delta_series(int lap) const
    {
        for (int b = 1; b <= data.store.block_count; ++b)
            if (data.store.block_type[b] == block_delta_series && data.store.block_parent[b] == lap)
                return true;
        return false;
    }
};

TEST_F(AfterALoad, TheUsersReferenceLapWinsOverTheShippedOne)
{
    write_reference(default_reference_lap_path(data.program_folder.path(), "marsdenpark"), 100);
    write_reference(reference_lap_path(data.program_folder.path(), "marsdenpark"), 200);

    look_up_reference_lap(data.context, new_lap);

    ASSERT_NE(data.store.reference_lap, 0);
    EXPECT_EQ(reference_start(), 200.0f);
    EXPECT_EQ(data.store.block_type[data.store.block_parent[data.store.reference_lap]], block_reference_outing);
    EXPECT_EQ(data.store.reference_track, "marsdenpark");
    EXPECT_EQ(data.store.current_track, "Marsden Park");
    EXPECT_TRUE(has_delta_series(new_lap));
}

TEST_F(AfterALoad, TheUsersReferenceLapIsFoundWithItsPrefixInAnyCase)
{
    const auto folder = data.program_folder.path() / "Reference";
    write_reference(default_reference_lap_path(data.program_folder.path(), "marsdenpark"), 100);
    write_reference(folder / "reference_marsdenpark.lap", 200);
    write_reference(folder / "REFERENCE_marsdenpark.LAP", 300);  // only the prefix may differ
    write_reference(folder / "reference_MarsdenPark.lap", 400);

    look_up_reference_lap(data.context, new_lap);

    ASSERT_NE(data.store.reference_lap, 0);
    EXPECT_EQ(reference_start(), 200.0f);
    EXPECT_EQ(reference_lap_path(data.program_folder.path(), "marsdenpark").filename(), "Reference_marsdenpark.lap");
}

TEST_F(AfterALoad, TheShippedReferenceLapServesWhenTheUserHasNone)
{
    write_reference(default_reference_lap_path(data.program_folder.path(), "marsdenpark"), 100);
    look_up_reference_lap(data.context, new_lap);
    ASSERT_NE(data.store.reference_lap, 0);
    EXPECT_EQ(reference_start(), 100.0f);
    EXPECT_TRUE(has_delta_series(new_lap));
}

TEST_F(AfterALoad, ATrackIsLookedUpOnceAndLaterLoadsUseItsReference)
{
    look_up_reference_lap(data.context, new_lap);
    EXPECT_EQ(data.store.reference_lap, 0);
    EXPECT_EQ(data.store.reference_track, "marsdenpark");
    EXPECT_FALSE(has_delta_series(new_lap));

    // A file that appears later is not looked for again on this track.
    write_reference(default_reference_lap_path(data.program_folder.path(), "marsdenpark"), 100);
    look_up_reference_lap(data.context, new_lap);
    EXPECT_EQ(data.store.reference_lap, 0);

    // A reference set meanwhile gives the laps of a later load their delta times.
    data.store.reference_lap = new_lap;
    const int later_lap = add_driven_lap(data.store, "Marsden Park.gdb", 300);
    look_up_reference_lap(data.context, later_lap - 1);
    EXPECT_TRUE(has_delta_series(later_lap));
}

// A track name too long for a file name, or a folder where the file belongs, just means no
// reference lap.
TEST_F(AfterALoad, AnUnusableReferenceNameOrFileIsNoReference)
{
    data.store.current_track = std::string(255, 'm');
    look_up_reference_lap(data.context, new_lap);
    EXPECT_EQ(data.store.reference_lap, 0);

    data.store.current_track = "Marsden Park";
    std::filesystem::create_directories(reference_lap_path(data.program_folder.path(), "marsdenpark"));
    std::filesystem::create_directories(default_reference_lap_path(data.program_folder.path(), "marsdenpark"));
    look_up_reference_lap(data.context, new_lap);
    EXPECT_EQ(data.store.reference_lap, 0);
    EXPECT_TRUE(data.window.messages.empty());
}

TEST_F(AfterALoad, AReferenceFileOfAnotherTrackDoesNotReplaceTheData)
{
    write_reference(default_reference_lap_path(data.program_folder.path(), "marsdenpark"), 100, "Elsewhere.gdb");
    const int blocks = data.store.block_count;

    look_up_reference_lap(data.context, new_lap);

    EXPECT_EQ(data.store.reference_lap, 0);
    EXPECT_EQ(data.store.block_count, blocks);
    EXPECT_EQ(data.store.current_track, "Marsden Park");
    ASSERT_EQ(data.window.messages.size(), 1u);
    EXPECT_TRUE(data.window.messages[0].text.ends_with("belongs to another track and is not used"));
}

// The outing's lap with the shortest lap time, the one the timing window offers first.
int fastest_lap(const TelemetryStore& store)
{
    int fastest = 0;
    for (int b = 1; b <= store.block_count; ++b)
        if (store.block_type[b] == block_lap && b != store.reference_lap &&
            (fastest == 0 || store.at(b, 2) - store.at(b, 1) < store.at(fastest, 2) - store.at(fastest, 1)))
            fastest = b;
    return fastest;
}

// `data` loads the demo player's outing of three flying laps against a Default reference lap
// that is the fastest lap of `driver`'s outing.
void load_against_demo_reference(TestDataContext& data, const DemoDriver& driver)
{
    TestDataContext maker;
    DemoOutingOptions options;
    options.driver = driver;
    options.flying_laps = 3;
    load_telemetry_file(maker.context, maker.program_folder.write("telemetry.spt", make_demo_outing(options)));
    const auto reference = default_reference_lap_path(data.program_folder.path(), "marsdenpark");
    std::filesystem::create_directories(reference.parent_path());
    ASSERT_TRUE(save_lap_file(maker.context, reference, fastest_lap(maker.store), lap_file::all_detail))
        << testing::PrintToString(maker.window.message_texts());

    options.driver = demo_player;
    load_telemetry_file(data.context, data.program_folder.write("telemetry.spt", make_demo_outing(options)));
    look_up_reference_lap(data.context, 2);
}

// The delta times of `lap` against the reference lap.
std::vector<float> delta_times(TelemetryStore& store, int lap)
{
    int series = 0;
    for (int b = 1; b <= store.block_count; ++b)
        if (store.block_type[b] == block_delta_series && store.block_parent[b] == lap)
            series = b;
    std::vector<float> delta(20001);
    delta.resize(static_cast<std::size_t>(get_channel_series(store, series, "dtime", delta)) + 1);
    return {delta.begin() + 1, delta.end()};
}

TEST(DemoReferenceLap, SavedFromTheDemoOutingItGivesItsLapsDeltaTimes)
{
    TestDataContext data;
    load_against_demo_reference(data, demo_player);

    const TelemetryStore& store = data.store;
    ASSERT_NE(store.reference_lap, 0);
    EXPECT_EQ(store.block_type[store.block_parent[store.reference_lap]], block_reference_outing);
    // Every lap, the outing's and the reference lap, has its series.
    int laps = 0;
    int series_count = 0;
    for (int b = 1; b <= store.block_count; ++b) {
        laps += store.block_type[b] == block_lap;
        series_count += store.block_type[b] == block_delta_series &&
                        store.block_type[store.block_parent[b]] == block_lap;
    }
    EXPECT_GE(laps, 3 + 1);
    EXPECT_EQ(series_count, laps);

    // The outing's own fastest lap is the reference lap driven again: no time lost anywhere.
    const std::vector<float> delta = delta_times(data.store, fastest_lap(store));
    ASSERT_GT(delta.size(), 1000u);
    for (std::size_t i = 0; i < delta.size(); ++i)
        EXPECT_NEAR(delta[i], 0.0f, 1e-3) << i;
}

// The shipped reference lap is another driver's fastest lap, about a second quicker: the lap
// shown against it loses time in the bends, so its delta-time trace leaves the zero line.
TEST(DemoReferenceLap, AQuickerDriversLapGivesTheDemoLapsARealDeltaCurve)
{
    TestDataContext data;
    load_against_demo_reference(data, demo_reference_driver);

    const TelemetryStore& store = data.store;
    ASSERT_NE(store.reference_lap, 0);
    EXPECT_EQ(get_field_value(store.block_desc[store.block_parent[store.reference_lap]], "DRIVER"),
              demo_reference_driver.name);
    const std::vector<float> delta = delta_times(data.store, fastest_lap(store));
    ASSERT_GT(delta.size(), 1000u);
    const auto [low, high] = std::minmax_element(delta.begin(), delta.end());
    EXPECT_GT(*high - *low, 0.5f);
    EXPECT_NEAR(delta.back(), 1.0f, 0.4f);
}

}  // namespace
}  // namespace lapscope
