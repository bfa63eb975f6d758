#pragma once

// How a thread is started. Starting one fails (std::system_error) when the system has no room
// for another, for instance under a low process limit; tests pass a starter that fails so.

#include <functional>
#include <stop_token>
#include <thread>

namespace lapscope {

using ThreadBody = std::function<void(std::stop_token)>;
using ThreadStarter = std::function<std::jthread(ThreadBody)>;

inline std::jthread start_thread(ThreadBody body)
{
    return std::jthread(std::move(body));
}

}  // namespace lapscope
