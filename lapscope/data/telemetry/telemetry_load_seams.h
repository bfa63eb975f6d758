#pragma once

// Where a test steps into a telemetry load: it changes what the path names, or the file itself,
// at given moments, fails thread starts, watches the digest and runs the clock of the wait for a
// changed file to be still. The program passes none.

#include <chrono>
#include <functional>
#include <thread>

#include "lapscope/data/base/thread_start.h"

namespace lapscope {

struct TelemetryLoadSeams {
    // The file is open and nothing of it is read yet.
    std::function<void()> file_opened = [] {};
    // The first pass over the records is done and no row is built yet.
    std::function<void()> records_scanned = [] {};
    // Starts the thread that takes the digest beside the read.
    ThreadStarter start_thread = lapscope::start_thread;
    // That thread ends: `whole` when it hashed every byte loaded, not when it was stopped.
    std::function<void(bool whole)> digest_ended = [](bool) {};
    // The clock and the pause of the wait for a file seen changing to stay still.
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
    std::function<void(std::chrono::milliseconds)> pause = [](std::chrono::milliseconds time) {
        std::this_thread::sleep_for(time);
    };
};

}  // namespace lapscope
