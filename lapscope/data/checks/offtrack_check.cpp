/*
 * Runs the off-track check for one lap and records its verdict. update_offtrack_flag checks the
 * tail of the block before the lap and then the whole lap through check_lap_offtrack, and each
 * call builds a fresh PathCheck. A PathCheck reads the x, z and time series and walks the path in
 * chords, testing each against the map's boundary lines with crosses_track_boundary and
 * segments_intersect. On impact tracks it then scans the acceleration channels from the first
 * checked sample on. Every incident is counted and marked on graph panel 0, and the summed count
 * decides the text appended to the lap's description.
 */
#include "lapscope/data/checks/offtrack_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/draw_surface.h"
#include "lapscope/data/host/analysis_panels.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/store/channel_series.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/data/track_map/track_map.h"

namespace lapscope {

namespace {

// Span of a chord in samples; run steps each chord's start by this much, and check_chord halves it
// down to 1 around a crossing.
constexpr int chord_length = 8;  // samples
// When the absolute cross product d in segments_intersect is at or below this, the segments count
// as parallel and give no crossing.
constexpr double parallel_limit = 1e-6;
// Limits in g, compared with the absolute value of every acceleration sample, so braking and
// cornering either way count alike.
constexpr double lateral_impact_g = 12;
constexpr double longitudinal_impact_g = 30;
// The block before the lap is checked only over this many final seconds, the run into the checked
// lap's start.
constexpr double verdict_seconds_before_lap = 5;

constexpr Colour path_light = rgb(255, 255, 255);
constexpr Colour path_dark = rgb(50, 0, 0);
constexpr Colour marker_grey = rgb(200, 200, 200);
constexpr Colour flag_red = rgb(200, 0, 0);
constexpr Colour pole_grey = rgb(170, 170, 170);
constexpr Colour impact_red = rgb(255, 50, 50);

// Compared in lower case, so the capitalisation of the track name does not matter.
bool is_impact_track(const std::string& track)
{
    const std::string name = lower_case(track);
    return name == "monaco" || name == "canada";
}

// One channel of a block, indexed 1 .. count().
class Series {
public:
    // One slot more than the block's row count, so samples are read at 1 .. rows; count_ is the
    // count get_channel_series returns.
    Series(TelemetryStore& store, int block, std::string_view channel)
        : values_(static_cast<std::size_t>(series_row_count(store, block)) + 1)
    {
        count_ = get_channel_series(store, block, channel, values_);
    }
    int count() const { return count_; }
    float operator[](int i) const { return values_[static_cast<std::size_t>(i)]; }

private:
    std::vector<float> values_;
    int count_ = 0;
};

// One run of the check over one block, drawing on graph panel 0 as it goes.
class PathCheck {
public:
    // samples_ is the shortest of the three series, so every index up to it lies within x, z and
    // time alike.
    PathCheck(DataContext& context, const TrackMap& map, int block)
        : context_(context)
        , map_(map)
        , panel_(context.panels.graph_panel_0())
        , block_(block)
        , x_(context.store, block, "x")
        , z_(context.store, block, "z")
        , time_(context.store, block, "time")
        , samples_(std::min({x_.count(), z_.count(), time_.count()}))
    {
    }

    // Chords start at 1, 9, 17 ... while their end i + 8 stays within samples_, and only those
    // starting within the last `seconds` before the final sample's time are tested. With 20
    // samples, chords start only at 1 and 9, so samples after 17 go untested. Impacts are counted
    // after the chords because their scan starts at first_checked_.
    int run(double seconds)
    {
        panel_.set_draw_width(3);
        panel_.set_fore_colour(path_light);
        for (int i = 1; i <= samples_ - chord_length; i += chord_length)
            if (time_[i] >= time_[samples_] - seconds)
                check_chord(i);
        if (is_impact_track(context_.store.current_track)) {
            count_impacts("lat accel", lateral_impact_g);
            count_impacts("long accel", longitudinal_impact_g);
            context_.feedback.pump_messages();
        }
        return incidents_;
    }

private:
    GroundPoint point(int i) const { return {x_[i], z_[i]}; }

    // Tests the chord from sample i to i + 8, halving the step where it crosses a boundary.
    void check_chord(int i)
    {
        // The step only shrinks, so after a crossing the rest of the chord goes in single samples.
        // Example, boundary between samples 3 and 4 of the chord at 1: 1-9 and 1-5 cross, 1-3 is
        // clear and drawn, 3-5 crosses, 3-4 crosses at step 1 and is an incident, then 4-5 .. 8-9
        // follow one by one.
        int step = chord_length;
        for (int j = i; j <= i + chord_length - step;) {
            // Keeps the lowest sample tested, where the impact scan begins.
            if (first_checked_ == 0 || j < first_checked_)
                first_checked_ = j;
            const auto crossing = crosses_track_boundary(map_, point(j), point(j + step));
            // A crossing on a wider step is retried from the same j with half the step; only a
            // single-sample crossing is an incident.
            if (crossing && step > 1) {
                step /= 2;
                continue;
            }
            if (crossing) {
                ++incidents_;
                draw_offtrack_marker(panel_, crossing->x, crossing->z, context_.translator.translate("offroad"));
            }
            draw_segment(j, j + step);
            j += step;
        }
    }

    // The tested path in runs of alternating colours: seven light, then eight dark, eight light...
    void draw_segment(int from, int to)
    {
        ++drawn_segments_;
        const Colour colour = drawn_segments_ / 8 % 2 == 0 ? path_light : path_dark;
        panel_.set_draw_width(3);
        panel_.set_fore_colour(colour);
        panel_.line(x_[from], z_[from], x_[to], z_[to], colour);
        // Messages are pumped after every segment drawn, so the host keeps responding through a
        // long path.
        context_.feedback.pump_messages();
    }

    // Every sample after the first checked one whose absolute value lies above the limit.
    void count_impacts(std::string_view channel, double limit)
    {
        // No chord was tested, because there are too few samples or none fall in the time window,
        // so there is nothing to scan.
        if (first_checked_ == 0)
            return;
        const Series accel(context_.store, block_, channel);
        // Stops one short of samples_ and at the channel's own count, so k indexes within x, z and
        // the acceleration series.
        const int last = std::min(samples_ - 1, accel.count());
        for (int k = first_checked_ + 1; k <= last; ++k) {
            if (std::fabs(accel[k]) > limit) {
                ++incidents_;
                draw_impact_marker(panel_, x_[k], z_[k]);
            }
        }
    }

    DataContext& context_;
    const TrackMap& map_;
    DrawSurface& panel_;
    int block_;
    Series x_;
    Series z_;
    Series time_;
    int samples_;
    int first_checked_ = 0;  // 0: no chord checked yet
    int drawn_segments_ = 0;
    int incidents_ = 0;
};

// Cuts the text just before `verdict` (and the blank it was appended with) when it is found
// after the first character.
void drop_verdict(std::string& text, std::string_view verdict)
{
    // A verdict found at position 0 is left in place; the blank before a verdict found later is
    // cut with it.
    std::size_t at = find_ignoring_case(text, verdict);
    if (at == std::string::npos || at == 0)
        return;
    if (text[at - 1] == ' ')
        --at;
    text.erase(at);
}

}  // namespace

// Bounding boxes that do not overlap are rejected before any division. Otherwise ua and ub place
// the crossing along each segment as a fraction 0 .. 1. Example: a from (0,0) to (2,2) and b from
// (0,2) to (2,0) give d = -8, ua = 0.5 and the point (1,1).
std::optional<GroundPoint> segments_intersect(GroundPoint a1, GroundPoint a2, GroundPoint b1, GroundPoint b2)
{
    if (std::max(a1.x, a2.x) < std::min(b1.x, b2.x) || std::max(b1.x, b2.x) < std::min(a1.x, a2.x) ||
        std::max(a1.z, a2.z) < std::min(b1.z, b2.z) || std::max(b1.z, b2.z) < std::min(a1.z, a2.z))
        return std::nullopt;
    const double d = (a2.x - a1.x) * (b2.z - b1.z) - (a2.z - a1.z) * (b2.x - b1.x);
    if (std::fabs(d) <= parallel_limit)
        return std::nullopt;
    const double ua = ((b2.x - b1.x) * (a1.z - b1.z) - (b2.z - b1.z) * (a1.x - b1.x)) / d;
    const double ub = ((a2.x - a1.x) * (a1.z - b1.z) - (a2.z - a1.z) * (a1.x - b1.x)) / d;
    if (ua < 0 || ua > 1 || ub < 0 || ub > 1)
        return std::nullopt;
    return GroundPoint{a1.x + ua * (a2.x - a1.x), a1.z + ua * (a2.z - a1.z)};
}

std::optional<GroundPoint> crosses_track_boundary(const TrackMap& map, GroundPoint from, GroundPoint to)
{
    std::optional<GroundPoint> last;
    // Every line is tested without stopping, so a later crossing replaces an earlier one.
    for (const TrackSegment& line : map.track_boundary_lines())
        if (const auto crossing = segments_intersect(from, to, {line.x1, line.z1}, {line.x2, line.z2}))
            last = crossing;
    return last;
}

int check_lap_offtrack(DataContext& context, const TrackMap& map, int block, double seconds)
{
    // A fresh PathCheck per call restarts the incident count, the first checked sample and the
    // colour runs of the path.
    return PathCheck(context, map, block).run(seconds);
}

void draw_offtrack_marker(DrawSurface& panel, double x, double z, const std::string& label)
{
    // The marker scales with the panel: with a scale width of 600, w is 10, the flag is the box
    // from z + 10 to z + 20 and the pole rises 20 from the point.
    const double w = panel.scale_width() / 60;
    panel.set_draw_width(2);
    panel.set_fore_colour(marker_grey);
    panel.ellipse(x, z, 2 * w / 3, marker_grey, 0.5);

    panel.set_fill_colour(flag_red);
    panel.set_fill_style(FillStyle::solid);
    panel.box(x, z + w, x + w, z + 2 * w, marker_grey);
    // The fill style goes back to transparent, so later boxes on the panel are drawn as outlines
    // only.
    panel.set_fill_style(FillStyle::transparent);

    panel.set_fore_colour(pole_grey);
    panel.line(x, z, x, z + 2 * w, pole_grey);

    panel.set_draw_width(1);
    // The panel's font size is saved and restored around the 10-point label, while draw width is
    // left at 1 and the fore colour at pole grey.
    const double font_size = panel.font_size();
    panel.set_font_size(10);
    panel.set_current_position(x + w, z + 2 * w);
    panel.print(label);
    panel.set_font_size(font_size);
}

void draw_impact_marker(DrawSurface& panel, double x, double z)
{
    const double w = panel.scale_width() / 60;
    panel.set_draw_width(2);
    panel.set_fore_colour(impact_red);
    panel.line(x + w, z - w, x - w, z + w, impact_red);
    panel.line(x - w, z - w, x + w, z + w, impact_red);
    // Ends with width 1 and a pole-grey fore colour, the same settings the crossing marker leaves.
    panel.set_draw_width(1);
    panel.set_fore_colour(pole_grey);
}

void update_offtrack_flag(DataContext& context, const TrackMap& map, int lap)
{
    TelemetryStore& store = context.store;
    // Laps outside 1 .. block_count are ignored and get no verdict.
    if (lap < 1 || lap > store.block_count)
        return;
    // Both checks draw on the same panel and their counts are summed, so a single incident in
    // either fails the lap.
    const int incidents = check_lap_offtrack(context, map, lap - 1, verdict_seconds_before_lap) +
                          check_lap_offtrack(context, map, lap, whole_lap);
    std::string& text = store.block_desc[static_cast<std::size_t>(lap)];
    // Both verdict spellings are cut, together with any text after them, before the new verdict is
    // appended.
    drop_verdict(text, "OFFTRACK=PASS");
    drop_verdict(text, "OFFTRACK=FAIL");
    text += incidents == 0 ? " OFFTRACK=PASS" : " OFFTRACK=FAILED";
    context.panels.refresh_timing_window(false);
}

}  // namespace lapscope
