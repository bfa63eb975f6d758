#include "lapscope/data/base/parallel_work.h"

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

// Threads kept for the whole run, one per core, so that a call costs no thread starts: a
// telemetry load makes about ten calls.
class WorkerPool {
public:
    WorkerPool()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            threads_.emplace_back([this](std::stop_token stop) { serve(stop); });
    }

    ~WorkerPool()
    {
        for (std::jthread& thread : threads_)
            thread.request_stop();
        {
            std::lock_guard lock(mutex_);  // no worker is between its check and its wait
        }
        wake_.notify_all();
    }

    static WorkerPool& shared()
    {
        static WorkerPool pool;
        return pool;
    }

    // Whether this thread is one of the pool's, or waits for them: work it asks for is done on it.
    static bool busy_here() { return busy_here_; }

    std::size_t size() const { return threads_.size(); }

    // Has `workers` of the pool's threads do `items`, one call at a time; returns at once.
    void start(SharedItems& items, int workers)
    {
        std::lock_guard lock(mutex_);
        items_ = &items;
        seats_ = workers;
        wake_.notify_all();
    }

private:
    void serve(std::stop_token stop)
    {
        busy_here_ = true;
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stop.stop_requested() || seats_ > 0; });
            if (stop.stop_requested())
                return;
            --seats_;
            SharedItems& items = *items_;
            lock.unlock();
            items.do_items();
            lock.lock();
        }
    }

    friend class PoolCall;
    static thread_local bool busy_here_;

    std::mutex call_mutex_;  // one call at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    SharedItems* items_ = nullptr;
    int seats_ = 0;
    std::vector<std::jthread> threads_;  // last: they start once the rest is there
};

thread_local bool WorkerPool::busy_here_ = false;

// The calling thread's side of a call: the pool to itself, and the thread marked as waiting.
class PoolCall {
public:
    explicit PoolCall(WorkerPool& pool) : call_(pool.call_mutex_) { WorkerPool::busy_here_ = true; }
    ~PoolCall() { WorkerPool::busy_here_ = false; }
    PoolCall(const PoolCall&) = delete;
    PoolCall& operator=(const PoolCall&) = delete;

private:
    std::lock_guard<std::mutex> call_;
};

}  // namespace

void do_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work,
                    const std::function<void()>& meanwhile)
{
    // A single item, or work asked for while work runs side by side (by that work, or by a
    // message handled meanwhile), is done here.
    if (count <= 1 || WorkerPool::busy_here()) {
        for (std::size_t item = 0; item < count; ++item)
            work(item);
        return;
    }
    WorkerPool& pool = WorkerPool::shared();
    const PoolCall call(pool);
    SharedItems items(count, work);
    const auto workers = static_cast<int>(std::min(pool.size(), count));
    pool.start(items, workers);
    items.wait_for(workers, meanwhile);
    items.throw_failure();
}

}  // namespace lapscope
