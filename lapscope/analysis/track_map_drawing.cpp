#include "lapscope/analysis/track_map_drawing.h"

#include "lapscope/analysis/graph_panel.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/track_map/track_map.h"
#include "lapscope/data/track_map/track_map_file.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

constexpr Colour outline_colour = rgb(50, 50, 100);
constexpr Colour outline_light_colour = rgb(100, 100, 100);

// One pass over the segment table: every segment of `type`, in table order.
void draw_segments(Canvas& canvas, const TrackMap& map, float type, Colour colour)
{
    canvas.set_draw_width(1);
    canvas.set_fore_colour(colour);
    for (const TrackSegment& segment : map.track_map_points())
        if (segment.type == type)
            canvas.line(segment.x1, segment.z1, segment.x2, segment.z2, colour);
}

}  // namespace

void draw_track_map(GraphPanel& panel, TrackMap& track_map)
{
    refresh_track_map(track_map, panel.store.map_track_name, panel.program_folder, panel.log);
    // The light segments go over the dark ones; boundary lines are never drawn.
    draw_segments(panel.canvas, track_map, segment_outline, outline_colour);
    draw_segments(panel.canvas, track_map, segment_outline_light, outline_light_colour);
}

}  // namespace lapscope
