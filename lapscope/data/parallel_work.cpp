#include "lapscope/data/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace lapscope {

namespace {

// What the threads share: the next item to begin, and what they report back.
class SharedItems {
public:
    SharedItems(std::size_t count, const std::function<void(std::size_t)>& work) : count_(count), work_(work) {}

    // A worker thread: does items until none are left, an item failed or it is asked to stop.
    void do_items(std::stop_token stop)
    {
        try {
            for (std::size_t item = next_++; item < count_ && !stop.stop_requested() && !failed_; item = next_++) {
                work_(item);
                changed_.notify_one();
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = std::current_exception();
            failed_ = true;
        }
        std::lock_guard lock(mutex_);
        ++threads_done_;
        changed_.notify_one();
    }

    void wait_for(int threads, const std::function<void()>& meanwhile)
    {
        std::unique_lock lock(mutex_);
        while (threads_done_ < threads) {
            changed_.wait_for(lock, longest_wait_between_meanwhile_calls);
            if (meanwhile) {
                lock.unlock();
                meanwhile();
                lock.lock();
            }
        }
    }

    void throw_failure() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::size_t count_;
    const std::function<void(std::size_t)>& work_;
    std::atomic<std::size_t> next_ = 0;
    std::atomic<bool> failed_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    int threads_done_ = 0;
    std::exception_ptr failure_;
};

} // namespace

void do_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work,
                    const std::function<void()>& meanwhile)
{
    if (count <= 1) {  // no thread is worth starting
        for (std::size_t item = 0; item < count; ++item)
            work(item);
        return;
    }
    SharedItems items(count, work);
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<int>(std::min(cores, count));
    {
        // Asked to stop and joined when this block ends, also when `meanwhile` throws.
        std::vector<std::jthread> workers;
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([&items](std::stop_token stop) { items.do_items(stop); });
        items.wait_for(threads, meanwhile);
    }
    items.throw_failure();
}

} // namespace lapscope
