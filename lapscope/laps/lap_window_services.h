#pragma once

#include <functional>

#include "lapscope/data/host/data_context.h"

namespace lapscope {

class TrackMap;

// What the lap pop-up and the lap information window work with: the data, the track map the
// off-track check tests laps against, and the main window's full redraw.
struct LapWindowServices {
    DataContext context;
    const TrackMap& track_map;
    std::function<void()> redraw_all_data;
};

} // namespace lapscope
