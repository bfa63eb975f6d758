#pragma once

#include <string>

#include "lapscope/data/host/draw_surface.h"
#include "lapscope/data/host/pump.h"

namespace lapscope {

// What a long load or save shows while it runs: the progress display, the busy pointer and the
// pump, with a pause and the thread priority for the telemetry read.
class LoadFeedback : public Pump {
public:
    // Progress display: the label lies inside the box and shows and hides with it.
    virtual void show_progress(bool visible) = 0;
    virtual void set_progress_caption(const std::string& caption) = 0;
    virtual std::string current_progress_caption() const = 0;
    virtual DrawSurface& progress_box() = 0;

    virtual void set_busy_pointer(bool busy) = 0;
    virtual void pause_ms(int milliseconds) = 0;
    virtual void raise_thread_priority() = 0;
    virtual void normal_thread_priority() = 0;
};

}  // namespace lapscope
