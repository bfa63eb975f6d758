#pragma once

#include "lapscope/data/store/telemetry_store.h"

namespace lapscope {

// Marks work that pumps window messages while it runs (a ranking submission, a load, a box
// shown in the middle of either): while any such work is under way, the main window's timer
// starts nothing that changes the data; it runs once the last one has ended. Nests.
class WorkInProgress {
public:
    explicit WorkInProgress(TelemetryStore& store) : count_(store.work_in_progress) { ++count_; }
    ~WorkInProgress() { --count_; }
    WorkInProgress(const WorkInProgress&) = delete;
    WorkInProgress& operator=(const WorkInProgress&) = delete;

private:
    int& count_;
};

}  // namespace lapscope
