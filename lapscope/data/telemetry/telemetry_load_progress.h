#pragma once

// The progress display of a telemetry read: the caption with the share of the file read so
// far, and a bar in the progress box that turns from blue to red as it grows.

#include <cstdint>
#include <string>

#include "lapscope/data/host/progress_display.h"

namespace lapscope {

class LoadFeedback;

class TelemetryLoadProgress {
public:
    // `caption` is the translated "Loading Telemetry..."; the share is counted in rows against
    // the rows a file of `file_length` bytes holds at about 228 bytes a row.
    TelemetryLoadProgress(LoadFeedback& feedback, std::string caption, int64_t file_length);

    // Shows the share and pumps the window's messages.
    void refresh(int row_count);

private:
    ProgressDisplay display_;
    std::string caption_;
    double expected_rows_;
};

}  // namespace lapscope
