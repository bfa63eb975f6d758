#include "lapscope/data/store/store_snapshot.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace lapscope {
namespace {

// Bytes the process holds in memory.
double resident_bytes()
{
    double program = 0;
    double resident = 0;
    std::ifstream("/proc/self/statm") >> program >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Work thrown away gives back the tape's memory it took, whether it wrote within the tape's
// memory or moved the tape to more: the values kept are as they were, the room beyond them
// reads as zero and the memory is what it was. What marks work under way stays as the work set it.
TEST(StoreSnapshotTest, WorkThrownAwayGivesBackTheTapeMemoryItTook)
{
    constexpr int kept = 1000;
    constexpr int room = 10'000'000;
    const struct {
        std::string name;
        int values;  // written by the work
    } cases[] = {
        {"within the tape's memory", room - kept},
        {"beyond it", 2 * room},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TelemetryStore store;
        store.start_new_data_set("Monaco");
        ASSERT_TRUE(store.reserve_store_space(room));
        for (int i = 1; i <= kept; ++i)
            store.push_value(static_cast<float>(i));
        const std::size_t memory = store.sample_tape.capacity();
        const double resident = resident_bytes();

        StoreSnapshot snapshot(store);
        store.busy = true;
        ASSERT_TRUE(store.reserve_store_space(c.values));
        for (int i = 0; i < c.values; ++i)
            store.push_value(1.0f);
        snapshot.restore();

        EXPECT_LT(resident_bytes() - resident, 8e6);
        EXPECT_EQ(store.sample_tape.capacity(), memory);
        EXPECT_EQ(store.tape_used, kept);
        EXPECT_EQ(store.tape_capacity, room);
        ASSERT_EQ(store.sample_tape.size(), std::size_t{room} + 1);
        EXPECT_EQ(store.sample_tape[kept], static_cast<float>(kept));
        EXPECT_TRUE(std::all_of(store.sample_tape.begin() + kept + 1, store.sample_tape.end(),
                                [](float value) { return value == 0; }));
        EXPECT_TRUE(store.busy);
    }
}

}  // namespace
}  // namespace lapscope
