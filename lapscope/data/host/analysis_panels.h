#pragma once

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

// The analysis window's views that the off-track check and a lap load draw on or refresh.
class AnalysisPanels {
public:
    virtual ~AnalysisPanels() = default;

    // Graph panel 0, the surface of the off-track markers, in its current coordinates.
    virtual DrawSurface& graph_panel_0() = 0;
    virtual void refresh_timing_window(bool recalc) = 0;
};

}  // namespace lapscope
