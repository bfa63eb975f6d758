#pragma once

#include "lapscope/data/host/data_context.h"

namespace lapscope {

class TrackMap;

// What the lap pop-up and the lap information window work with: the data and the track map the
// off-track check tests laps against.
struct LapWindowServices {
    DataContext context;
    const TrackMap& track_map;
};

}  // namespace lapscope
