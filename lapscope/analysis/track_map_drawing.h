#pragma once

namespace lapscope {

class TrackMap;
struct GraphPanel;

// Reads the map file of the store's map_track_name into `track_map` when the track changed
// since the last read, then draws the track's outline into a track-map graph's panel (x channel
// "x", y channel "z"), in the value coordinates its frame set, before the traces go over it.
void draw_track_map(GraphPanel& panel, TrackMap& track_map);

}  // namespace lapscope
