#pragma once

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

class TelemetryStore;

// A block whose colour value is 0 is drawn white, and keeps white as its colour.
inline constexpr Colour unset_trace_colour = rgb(255, 255, 255);
// The reference lap and its delta-time series, whatever their own colour.
inline constexpr Colour reference_trace_colour = rgb(100, 100, 100);

// The block's shown flag (block_extra 0), or its parent's when its own is negative.
bool block_shown(const TelemetryStore& store, int block);

// A block the graphs draw: shown and not an outing.
bool block_drawn(const TelemetryStore& store, int block);

// The block's trace colour (block_extra 1), or its parent's when its own is negative. When that
// is 0, white is stored as the block's own colour and returned.
Colour trace_colour(TelemetryStore& store, int block);

// The reference lap, or a delta-time series of it: drawn grey.
bool is_reference_trace(const TelemetryStore& store, int block);

// The colour a block is drawn in: grey for a reference trace, else its trace colour.
Colour drawn_colour(TelemetryStore& store, int block);

}  // namespace lapscope
