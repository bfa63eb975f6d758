#pragma once

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

struct GraphPanel;
struct ZoomWindow;

// Draws one block's trace into a time, distance or x-y graph in `colour` (grey for the
// reference lap and its delta time), as lines and/or dots after the graph's options, shaded by
// its ZVALUE channel. While a zoom window is pending the trace is drawn dimmed and its part
// inside the window again at full brightness, and time and distance graphs get a statistics
// column of that part. A block without samples of both channels draws nothing.
void draw_trace(GraphPanel& panel, const ZoomWindow& zoom, int block, Colour colour);

}  // namespace lapscope
