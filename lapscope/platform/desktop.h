#pragma once

#include <QSize>

namespace lapscope {

// Size of the primary screen in pixels; empty without a screen.
QSize screen_size();

// Blocks the calling thread; no events are processed meanwhile.
void pause_ms(int milliseconds);

}  // namespace lapscope
