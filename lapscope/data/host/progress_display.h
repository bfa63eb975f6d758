#pragma once

#include <string>

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

class LoadFeedback;

// The main window's progress display during a long task: a caption, and a bar in the progress
// box that turns from blue to red as it grows. A caption or bar that would look as it already
// does is left alone: redrawing it would cost more than the step of work it reports.
class ProgressDisplay {
public:
    explicit ProgressDisplay(LoadFeedback& feedback) : feedback_(feedback) {}

    // Shows `caption` and a bar `percent` (0 to 100) of the box long, then pumps the window's
    // messages.
    void show(const std::string& caption, double percent);

private:
    // What the display shows: the caption, and the bar's colour and length in whole pixels.
    struct Shown {
        std::string caption;
        Colour colour = 0;
        long bar_pixels = -1;  // nothing drawn yet
    };

    LoadFeedback& feedback_;
    Shown shown_;
};

}  // namespace lapscope
