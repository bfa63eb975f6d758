#include "lapscope/data/base/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

namespace lapscope {

// What the threads of one call share: the next item to begin, and what they report back.
class SharedItems {
public:
    SharedItems(std::size_t count, const std::function<void(std::size_t)>& work) : count_(count), work_(work) {}

    // A worker's share: items until none are left or an item failed.
    void do_items()
    {
        try {
            for (std::size_t item = next_++; item < count_ && !failed_; item = next_++) {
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
        ++workers_done_;
        changed_.notify_one();
    }

    // Returns once `workers` workers are done, also when `meanwhile` throws: they use this.
    void wait_for(int workers, const std::function<void()>& meanwhile)
    {
        std::unique_lock lock(mutex_);
        try {
            while (workers_done_ < workers) {
                changed_.wait_for(lock, longest_wait_between_meanwhile_calls);
                if (meanwhile) {
                    lock.unlock();
                    meanwhile();
                    lock.lock();
                }
            }
        } catch (...) {
            if (!lock.owns_lock())
                lock.lock();
            failed_ = true;
            changed_.wait(lock, [&] { return workers_done_ == workers; });
            throw;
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
    int workers_done_ = 0;
    std::exception_ptr failure_;
};

thread_local bool WorkerPool::busy_here_ = false;

WorkerPool::WorkerPool(unsigned threads, const ThreadStarter& start)
{
    threads_.reserve(threads);
    // A thread the system cannot start leaves the pool smaller; the ones started serve.
    try {
        for (unsigned i = 0; i < threads; ++i)
            threads_.push_back(start([this](std::stop_token stop) { serve(stop); }));
    } catch (const std::system_error&) {
    }
}

// Each thread, told to stop, wakes from its wait and ends before it is joined.
WorkerPool::~WorkerPool() = default;

WorkerPool& WorkerPool::shared()
{
    static WorkerPool pool(std::max(1u, std::thread::hardware_concurrency()), start_thread);
    return pool;
}

void WorkerPool::start(SharedItems& items, int workers)
{
    std::lock_guard lock(mutex_);
    items_ = &items;
    seats_ = workers;
    wake_.notify_all();
}

void WorkerPool::serve(std::stop_token stop)
{
    busy_here_ = true;
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [&] { return seats_ > 0; })) {
        --seats_;
        SharedItems& items = *items_;
        lock.unlock();
        items.do_items();
        lock.lock();
    }
}

void WorkerPool::do_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work,
                                const std::function<void()>& meanwhile)
{
    if (count <= 1 || busy_here_ || threads_.empty()) {
        for (std::size_t item = 0; item < count; ++item)
            work(item);
        return;
    }
    // The calling thread's side of a call: the pool to itself, and the thread marked as waiting.
    struct Call {
        explicit Call(std::mutex& mutex) : call(mutex) { busy_here_ = true; }
        ~Call() { busy_here_ = false; }
        std::lock_guard<std::mutex> call;
    } const call(call_mutex_);
    SharedItems items(count, work);
    const auto workers = static_cast<int>(std::min(threads_.size(), count));
    start(items, workers);
    items.wait_for(workers, meanwhile);
    items.throw_failure();
}

void do_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work,
                    const std::function<void()>& meanwhile)
{
    WorkerPool::shared().do_in_parallel(count, work, meanwhile);
}

}  // namespace lapscope
