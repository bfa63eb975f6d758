/*
 * Draws the progress caption and bar on the feedback's progress box. It keeps in `shown_` what was
 * last drawn, so each call redraws only what changed, then lets the window process its events.
 */
#include "lapscope/data/host/progress_display.h"

#include <cmath>

#include "lapscope/data/base/value_helpers.h"
#include "lapscope/data/host/load_feedback.h"

namespace lapscope {

void ProgressDisplay::show(const std::string& caption, double percent)
{
    DrawSurface& box = feedback_.progress_box();
    box.set_scale(0, 0, 100, 100);
    // At 0 percent the bar is rgb(0, 0, 100); at 100 percent it is rgb(255, 0, 0).
    const auto red = static_cast<int>(round_half_even(2.55 * percent));
    const auto blue = static_cast<int>(round_half_even(100.0 - percent));
    // The length is compared in whole pixels, so a change of percent smaller than a pixel draws
    // nothing.
    const Shown now{caption, rgb(red, 0, blue), std::lround(box.width_in_pixels(percent))};
    if (now.caption != shown_.caption)
        feedback_.set_progress_caption(now.caption);
    if (now.colour != shown_.colour || now.bar_pixels != shown_.bar_pixels)
        box.filled_box(0, 0, percent, 100, now.colour);
    shown_ = now;
    feedback_.pump_messages();
}

}  // namespace lapscope
