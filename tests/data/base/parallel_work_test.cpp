#include "lapscope/data/base/parallel_work.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace lapscope {
namespace {

TEST(ParallelWork, DoesEveryItemOnceAndCallsMeanwhileOnTheCallingThread)
{
    for (const std::size_t count : {0u, 1u, 3u, 1000u}) {
        std::vector<std::atomic<int>> done(count);
        const std::thread::id caller = std::this_thread::get_id();
        bool meanwhile_elsewhere = false;
        do_in_parallel(
            count, [&](std::size_t item) { ++done[item]; },
            [&] { meanwhile_elsewhere |= std::this_thread::get_id() != caller; });
        for (std::size_t item = 0; item < count; ++item)
            EXPECT_EQ(done[item], 1) << item << " of " << count;
        EXPECT_FALSE(meanwhile_elsewhere);
    }
}

// Work asked for by running work, or by the calling thread while it waits, is done at once on
// the thread that asks, however many items it has.
TEST(ParallelWork, WorkAskedForMeanwhileIsDoneWhereItIsAsked)
{
    std::atomic<int> inner = 0;
    const auto inner_work = [&] { do_in_parallel(50, [&](std::size_t) { ++inner; }); };
    do_in_parallel(
        20, [&](std::size_t) { inner_work(); }, inner_work);
    EXPECT_GE(inner, 20 * 50);
    EXPECT_EQ(inner % 50, 0);
}

TEST(ParallelWork, AFailedItemIsThrownAgainOnceEveryThreadIsDone)
{
    std::atomic<int> running = 0;
    std::atomic<int> begun = 0;
    const auto work = [&](std::size_t item) {
        ++running;
        ++begun;
        if (item == 5) {
            --running;
            throw std::runtime_error("item 5");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --running;
    };
    EXPECT_THROW(do_in_parallel(100000, work), std::runtime_error);
    EXPECT_EQ(running, 0);
    EXPECT_LT(begun, 1000);  // the items not yet begun were left
}

}  // namespace
}  // namespace lapscope
