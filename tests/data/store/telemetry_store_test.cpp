/*
 * Tests TelemetryStore, which keeps a channel-name table, a block table and one shared float
 * sample tape, all counted from 1. Blocks are opened with open_block and filled with push_value,
 * so a block's values are the ones pushed after it opened. Index 0 of the tape is never a value,
 * which is why the tape vector holds one element more than its capacity. When the channel table,
 * block table or tape is full, the call returns 0 or false instead of growing it. checkpoint and
 * restore put the three tables back to an earlier state.
 */
#include "lapscope/data/store/telemetry_store.h"

#include <limits>

#include <gtest/gtest.h>

namespace lapscope {
namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { store.start_new_data_set("Monaco"); }

    // A lap block of `outing` with the five lap values.
    int add_lap(int outing, float number, float start, float end, float sector1 = 30, float sector2 = 31)
    {
        // The five values go in the order number, start, end, sector 1, sector 2, right after the
        // block opens, so they are its first five tape positions. The lap time read back later is
        // end minus start.
        int lap = store.open_block(block_lap, static_cast<int16_t>(outing), "LAPTIME=x");
        for (float value : {number, start, end, sector1, sector2})
            EXPECT_TRUE(store.push_value(value));
        return lap;
    }

    TelemetryStore store;
};

TEST_F(StoreTest, StartsEmptyUntilTheFirstDataSet)
{
    TelemetryStore fresh;
    EXPECT_EQ(fresh.current_track, "(no data loaded)");
    EXPECT_EQ(fresh.block_count, 0);
    EXPECT_EQ(fresh.channel_count, 0);
    EXPECT_FALSE(fresh.push_value(1.0f));  // no room before a data set starts
}

TEST_F(StoreTest, NewDataSetResetsTheStore)
{
    store.channel_index("speed");
    add_lap(0, 2, 0, 60);
    store.reserve_store_space(200000);
    store.reference_lap = 1;
    store.last_telemetry_file_size = 1234;
    store.new_data_loaded = false;

    // Every field changed above must come back to its starting value. The tape shrinks back to
    // reset_tape_capacity even after the 200000 reserve.
    store.start_new_data_set("Spa");

    EXPECT_EQ(store.current_track, "Spa");
    EXPECT_EQ(store.map_track_name, "Spa");
    EXPECT_TRUE(store.new_data_loaded);
    EXPECT_EQ(store.reference_lap, 0);
    EXPECT_EQ(store.last_telemetry_file_size, 0);
    EXPECT_EQ(store.block_count, 0);
    EXPECT_EQ(store.tape_used, 0);
    EXPECT_EQ(store.tape_capacity, TelemetryStore::reset_tape_capacity);
    // The extra slot is index 0, because tape positions count from 1.
    EXPECT_EQ(store.sample_tape.size(), size_t(TelemetryStore::reset_tape_capacity) + 1);
    EXPECT_EQ(store.channel_index("throttle"), 1);  // ids start again at 1
}

TEST_F(StoreTest, ChannelLookupIgnoresCaseButNotBlanks)
{
    int speed = store.channel_index("Speed");
    EXPECT_EQ(speed, 1);
    EXPECT_EQ(store.channel_name(speed), "speed");
    EXPECT_EQ(store.channel_index("SPEED"), speed);

    // The padded name does not match the stored "speed" on lookup, so it gets id 2, yet it is
    // stored trimmed. Two entries then read "speed", and plain lookups stop at id 1.
    int padded = store.channel_index(" speed ");
    EXPECT_EQ(padded, 2);
    EXPECT_EQ(store.channel_name(padded), "speed");
    EXPECT_EQ(store.channel_index("speed"), speed);  // the first equal entry wins
}

TEST_F(StoreTest, FullChannelTableRefusesNewNames)
{
    for (int i = 1; i <= TelemetryStore::max_channels; ++i)
        ASSERT_EQ(store.channel_index("c" + std::to_string(i)), i);

    EXPECT_EQ(store.channel_index("one too many"), 0);
    EXPECT_EQ(store.channel_count, TelemetryStore::max_channels);
    // Lookup ignores case here too: C100 matches the stored c100.
    EXPECT_EQ(store.channel_index("C100"), 100);  // known names are still found
    // Ids outside 1..max_channels name nothing.
    EXPECT_EQ(store.channel_name(0), "");
    EXPECT_EQ(store.channel_name(-1), "");
    EXPECT_EQ(store.channel_name(TelemetryStore::max_channels + 1), "");
}

TEST_F(StoreTest, ReserveGrowsToExactlyWhatIsAskedAndKeepsValues)
{
    for (int i = 1; i <= TelemetryStore::reset_tape_capacity - 10; ++i)
        store.push_value(float(i));

    // Reserve counts room beyond tape_used. With used at capacity minus 10, asking for 0 or 5
    // already fits and changes nothing, while 20 grows capacity to used plus 20, which is capacity
    // plus 10.
    store.reserve_store_space(0);
    EXPECT_EQ(store.tape_capacity, TelemetryStore::reset_tape_capacity);
    store.reserve_store_space(5);
    EXPECT_EQ(store.tape_capacity, TelemetryStore::reset_tape_capacity);

    EXPECT_TRUE(store.reserve_store_space(20));
    EXPECT_EQ(store.tape_capacity, TelemetryStore::reset_tape_capacity + 10);
    EXPECT_EQ(store.sample_tape[1], 1.0f);
    // Positions count from 1, so index tape_used holds the last pushed value, which here equals
    // tape_used.
    EXPECT_EQ(store.sample_tape[size_t(store.tape_used)], float(store.tape_used));
}

TEST_F(StoreTest, ReserveBeyondTheIndexRangeIsRefused)
{
    store.push_value(1.0f);
    // tape_used plus INT_MAX cannot be held as an int position, so the request fails and the tape
    // keeps its size and values.
    EXPECT_FALSE(store.reserve_store_space(std::numeric_limits<int>::max()));
    EXPECT_EQ(store.tape_capacity, TelemetryStore::reset_tape_capacity);
    EXPECT_EQ(store.sample_tape[1], 1.0f);
}

TEST_F(StoreTest, FullTapeRefusesValuesAndWritesNothing)
{
    for (int i = 0; i < TelemetryStore::reset_tape_capacity; ++i)
        ASSERT_TRUE(store.push_value(7.0f));
    // The last slot is index tape_capacity, which is sample_tape.back() since the vector holds one
    // extra element.
    EXPECT_FALSE(store.push_value(8.0f));
    EXPECT_EQ(store.tape_used, store.tape_capacity);
    EXPECT_EQ(store.sample_tape.back(), 7.0f);
}

TEST_F(StoreTest, FullBlockTableRefusesNewBlocks)
{
    for (int i = 1; i <= TelemetryStore::max_blocks; ++i)
        ASSERT_EQ(store.open_block(block_outing, 0, "b"), i);
    EXPECT_EQ(store.open_block(block_lap, 1, "refused"), 0);
    EXPECT_EQ(store.block_count, TelemetryStore::max_blocks);
    EXPECT_EQ(store.block_desc[TelemetryStore::max_blocks], "b");
}

TEST_F(StoreTest, NewBlockStartsAfterTheUsedTapeWithZeroExtras)
{
    store.push_value(1.0f);
    store.block_extra[1].fill(5.0);  // left over from an earlier data set
    int block = store.open_block(block_car_setup, 0, "setup");
    EXPECT_EQ(block, 1);
    // A block starts just after the used tape: one value sits at position 1, so the block starts
    // at 2.
    EXPECT_EQ(store.block_start[1], 2);
    EXPECT_EQ(store.block_type[1], block_car_setup);
    for (double extra : store.block_extra[1])
        EXPECT_EQ(extra, 0.0);
}

TEST_F(StoreTest, RestorePutsTheTablesBackAfterAFailedCreator)
{
    store.channel_index("time");
    add_lap(0, 2, 0, 60);
    // The mark holds one channel, one block and five tape values.
    auto mark = store.checkpoint();

    store.open_block(block_outing, 0, "half written");
    store.push_value(1.0f);
    store.channel_index("speed");
    store.restore(mark);

    EXPECT_EQ(store.block_count, 1);
    EXPECT_EQ(store.tape_used, 5);
    EXPECT_EQ(store.channel_count, 1);
    // Block and tape positions continue from the mark, not from what was written after it: the
    // next block is 2 and starts at 6.
    EXPECT_EQ(store.open_block(block_outing, 0, "next"), 2);
    EXPECT_EQ(store.block_start[2], 6);
}

TEST_F(StoreTest, LapAndSectorTimesComeFromTheFirstMatchingBlock)
{
    // The outing block owns tape position 1, so the first lap's values start at 2.
    int outing = store.open_block(block_outing, 0, "TRACK=x");
    store.push_value(1.0f);
    add_lap(outing, 2, 10, 95.5f, 31, 32);
    add_lap(outing, 2, 0, 200);       // same number, later block: never seen
    add_lap(outing + 100, 3, 0, 50);  // another outing's lap 3

    // End minus start gives 95.5 - 10 = 85.5, taken from the first block that matches both the
    // outing and the lap number.
    EXPECT_FLOAT_EQ(store.get_lap_time(outing, 2), 85.5f);
    EXPECT_EQ(store.get_lap_time(outing, 3), 9999.0f);
    EXPECT_EQ(store.get_sector_time(outing, 2, 1), 31.0f);
    EXPECT_EQ(store.get_sector_time(outing, 2, 2), 32.0f);
    // A missing sector of a found lap gives nullopt, whereas a lap that is not found gives 9999,
    // even for sector 3.
    EXPECT_EQ(store.get_sector_time(outing, 2, 3), std::nullopt);
    EXPECT_EQ(store.get_sector_time(outing, 4, 3), 9999.0f);
}

TEST_F(StoreTest, LapColoursRunOnAcrossDataSets)
{
    // start_new_data_set leaves the colour cycle where it was, so the next colour differs from the
    // first one taken.
    Colour first = store.lap_colours.next_lap_colour();
    store.start_new_data_set("Spa");
    EXPECT_NE(store.lap_colours.next_lap_colour(), first);
}

}  // namespace
}  // namespace lapscope
