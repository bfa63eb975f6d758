#pragma once

// Where a test steps into a telemetry load: it changes what the path names at the moment the
// file is opened, so the load shows what it reads from then on. The program itself passes none.

#include <functional>

namespace lapscope {

struct TelemetryLoadSeams {
    // The file is open and nothing of it is read yet.
    std::function<void()> file_opened = [] {};
};

}  // namespace lapscope
