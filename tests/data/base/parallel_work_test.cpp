#include "lapscope/data/base/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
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

// Starts `room` threads, then fails as the system does when its process limit is reached.
ThreadStarter starter_with_room_for(int room)
{
    return [left = std::make_shared<std::atomic<int>>(room)](ThreadBody body) {
        if (--*left < 0)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::jthread(std::move(body));
    };
}

// The pool works with the threads it got, the calling thread alone when it got none, and ends.
TEST(ParallelWork, APoolThatCouldStartOnlySomeThreadsDoesEveryItemWithThem)
{
    for (const int room : {0, 1, 3}) {
        SCOPED_TRACE(room);
        WorkerPool pool(8, starter_with_room_for(room));
        EXPECT_EQ(pool.size(), static_cast<std::size_t>(room));
        std::vector<std::atomic<int>> done(1000);
        std::mutex mutex;
        std::set<std::thread::id> workers;
        pool.do_in_parallel(
            done.size(),
            [&](std::size_t item) {
            ++done[item];
            std::lock_guard lock(mutex);
            workers.insert(std::this_thread::get_id());
            },
            {});
        EXPECT_EQ(std::count(done.begin(), done.end(), 1), 1000);
        EXPECT_LE(workers.size(), static_cast<std::size_t>(std::max(room, 1)));
        EXPECT_EQ(workers.count(std::this_thread::get_id()), room == 0 ? 1u : 0u);
    }
}

}  // namespace
}  // namespace lapscope
