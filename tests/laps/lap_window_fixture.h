#pragma once

// A data set with one outing of two laps on a straight along x, and the services the lap
// windows take.

#include <string>

#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/track_map/track_map.h"
#include "lapscope/laps/lap_window_services.h"
#include "support/hand_built_store.h"
#include "support/test_data_context.h"

namespace lapscope {

inline const std::string lap_window_outing_text =
    "DRIVER=Robin Hale TRACK=Marsden Park.gdb DATE=13-12-2003 16:20 VEH=Vantor GT2 Kestrel (1.2) TER=gt2 VERSION=2002.58 NTID=1 DSID=2";

struct LapWindowFixture {
    TestDataContext data;
    TelemetryStore& store = data.store;
    TrackMap track_map;
    int outing = 0;
    int first_lap = 0;
    int lap = 0;  // the second lap, 10 s to 30 s: "0.20.000"

    LapWindowFixture()
    {
        store.start_new_data_set("Great Britain");
        Rows rows;
        for (int i = 0; i <= 300; ++i) {
            const float t = 0.1f * static_cast<float>(i);
            rows.push_back({t, 10 * t, 10 * t, 0, 0, 0});
        }
        outing = add_outing(store, {"time", "distance", "x", "z", "lat accel", "long accel"}, rows);
        store.block_desc[outing] = lap_window_outing_text;
        first_lap = add_lap(store, outing, 0, 10, 1);
        lap = add_lap(store, outing, 10, 30, 7);
        store.block_desc[lap] = "LAPTIME=0.20.000 SECTOR1=0.07.250 SECTOR2=0.14.500";
        store.current_lap = lap;
        track_map.set_track_file_valid(true);
    }

    // A boundary line across the straight 5 s into the lap: the off-track check fails it.
    void block_the_straight() { track_map.add_segment({150, -1, 150, 1, segment_boundary}); }

    LapWindowServices services() { return {data.context, track_map}; }

    std::string& text(int block) { return store.block_desc[static_cast<std::size_t>(block)]; }
};

}  // namespace lapscope
