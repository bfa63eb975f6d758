#pragma once

// Where a test steps into a telemetry load: it changes what the path names, or the file itself,
// at given moments, fails thread starts and watches the digest. The program passes none.

#include <functional>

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
};

}  // namespace lapscope
