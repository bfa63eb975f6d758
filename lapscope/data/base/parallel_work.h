#pragma once

// Work split into numbered items that can be done in any order, done on several threads.

#include <chrono>
#include <cstddef>
#include <functional>

namespace lapscope {

// How long the calling thread waits at most between two calls of `meanwhile`.
inline constexpr std::chrono::milliseconds longest_wait_between_meanwhile_calls{20};

// Calls `work(item)` for every item from 0 to count - 1, on up to one thread per core. The
// calling thread waits, calling `meanwhile` (when given) after every item done and at least
// every 20 ms, and returns once every thread is done. A single item is done on the calling
// thread. A call of `work` that throws stops the
// items not yet begun; the first exception thrown is thrown again here.
void do_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work,
                    const std::function<void()>& meanwhile = {});

}  // namespace lapscope
