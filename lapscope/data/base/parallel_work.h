#pragma once

// Work split into numbered items that can be done in any order, done on several threads.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "lapscope/data/base/thread_start.h"

namespace lapscope {

// How long the calling thread waits at most between two calls of `meanwhile`.
inline constexpr std::chrono::milliseconds longest_wait_between_meanwhile_calls{20};

class SharedItems;

// Threads kept for the whole run, so that a call costs no thread starts: a telemetry load makes
// about ten calls. A pool keeps the threads it could start; with none, its calls do their items
// on the calling thread.
class WorkerPool {
public:
    WorkerPool(unsigned threads, const ThreadStarter& start);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // One thread per core, started on first use.
    static WorkerPool& shared();

    std::size_t size() const { return threads_.size(); }

    // Calls `work(item)` for every item from 0 to count - 1, on the pool's threads. The calling
    // thread waits, calling `meanwhile` (when given) after every item done and at least every
    // 20 ms, and returns once every thread is done. A single item, or work asked for while work
    // runs side by side (by that work, or by a message handled meanwhile), is done on the
    // calling thread. A call of `work` that throws stops the items not yet begun; the first
    // exception thrown is thrown again here.
    void do_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work,
                        const std::function<void()>& meanwhile);

private:
    void serve(std::stop_token stop);
    // Has `workers` of the pool's threads do `items`; returns at once.
    void start(SharedItems& items, int workers);

    static thread_local bool busy_here_;  // this thread is the pool's, or waits for it

    std::mutex call_mutex_;  // one call at a time
    std::mutex mutex_;
    std::condition_variable_any wake_;  // woken by a stop request as well
    SharedItems* items_ = nullptr;
    int seats_ = 0;
    std::vector<std::jthread> threads_;  // last: they start once the rest is there
};

// WorkerPool::shared().do_in_parallel: up to one thread per core.
void do_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work,
                    const std::function<void()>& meanwhile = {});

}  // namespace lapscope
