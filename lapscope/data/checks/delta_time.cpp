#include "lapscope/data/checks/delta_time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "lapscope/data/base/parallel_work.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/progress_display.h"
#include "lapscope/data/store/channel_series.h"
#include "lapscope/data/store/series_block.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"

namespace lapscope {

namespace {

// Positions 0 and 1 always exist: a curve without points answers from them.
constexpr std::size_t least_positions = 2;

std::vector<float> positions_0_to_n(std::span<const float> values, int n)
{
    std::vector<float> copy(std::max(static_cast<std::size_t>(n) + 1, least_positions), 0.0f);
    std::copy_n(values.begin(), std::min(values.size(), copy.size()), copy.begin());
    return copy;
}

// A lap's "time" and "distance" series, rebased to its start, at positions 1 .. count; position
// 0 is the lap's start, (0, 0).
struct LapSeries {
    std::vector<float> time;
    std::vector<float> distance;
    int count = 0;

    void read(TelemetryStore& store, int lap)
    {
        // Sized to the lap's outing, so no lap is ever cut short.
        const auto room = static_cast<std::size_t>(series_row_count(store, lap)) + 1;
        time.resize(room);
        distance.resize(room);
        time[0] = 0;
        distance[0] = 0;
        std::array<SeriesRequest, 2> requests{{{"time", time}, {"distance", distance}}};
        get_channel_series(store, lap, requests);
        count = std::min(requests[0].count, requests[1].count);
    }
};

// The lap's delta time at positions 1 .. count, starting at 0 at its first sample. The last
// sample takes its neighbour's value: it has no later point to be compared up to.
std::vector<float> lap_delta(const LapSeries& lap, const ReferenceCurve& reference, bool is_reference)
{
    const auto count = static_cast<std::size_t>(lap.count);
    std::vector<float> delta(count + 1, 0.0f);
    if (is_reference || count == 0)
        return delta;
    for (std::size_t i = 1; i < count; ++i) {
        delta[i] = static_cast<float>(lap.time[i] - reference.at(lap.distance[i]));
        delta[i + 1] = delta[i];
    }
    const float at_start = delta[1];
    for (std::size_t i = 1; i <= count; ++i)
        delta[i] -= at_start;
    return delta;
}

// The lap's newest delta-time series, when it has one of `rows` rows to be rewritten in place.
int existing_series(const TelemetryStore& store, int lap, int rows)
{
    for (int block = store.block_count; block >= 1; --block) {
        const auto b = static_cast<std::size_t>(block);
        if (store.block_type[b] != block_delta_series || store.block_parent[b] != lap)
            continue;
        const auto series = series_block(store, block);
        return series && series->rows == rows && series->columns == 3 ? block : 0;
    }
    return 0;
}

// Values of a series block's header.
constexpr int series_header_values = 6;

// The series block's header: 1, the row count, 3 and the ids of time, distance and dtime. A row
// of lap time, lap distance and delta for each sample follows it.
std::array<float, series_header_values> series_header(TelemetryStore& store, int rows)
{
    return {1.0f,
            static_cast<float>(rows),
            3.0f,
            static_cast<float>(store.channel_index("time")),
            static_cast<float>(store.channel_index("distance")),
            static_cast<float>(store.channel_index("dtime"))};
}

// Makes room for a lap's series of `rows` rows: the lap's existing block, or a new block; 0 when
// the block table or the tape has no room for it. Writes the block's header.
int open_series(TelemetryStore& store, int lap, int rows)
{
    const std::array<float, series_header_values> header = series_header(store, rows);
    int block = existing_series(store, lap, rows);
    if (block == 0) {
        const int values = series_header_values + 3 * rows;
        if (!store.reserve_store_space(values))
            return 0;
        block = store.open_block(block_delta_series, static_cast<int16_t>(lap), {});
        if (block == 0)
            return 0;
        store.tape_used += values;
    }
    std::copy(header.begin(), header.end(), &store.at(block, 0));
    return block;
}

// Writes a lap's rows into its series block.
void write_series_rows(TelemetryStore& store, int block, const LapSeries& series, const std::vector<float>& delta)
{
    float* out = &store.at(block, series_header_values);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(series.count); ++i, out += 3) {
        out[0] = series.time[i];
        out[1] = series.distance[i];
        out[2] = delta[i];
    }
}

// A lap's series, and the block its delta times go to (0: none).
struct LapToDo {
    LapSeries series;
    int block = 0;
};

void show_progress(DataContext& context, ProgressDisplay& display, const std::string& caption, int block)
{
    const double percent = std::min(100.0 * block / context.store.block_count, 100.0);
    display.show(caption + std::to_string(std::lround(percent)) + "%", percent);
}

void set_shown(TelemetryStore& store, int block, bool shown)
{
    store.block_extra[static_cast<std::size_t>(block)][0] = shown ? 1.0 : 0.0;
}

bool is_block(const TelemetryStore& store, int block)
{
    return block >= 1 && block <= store.block_count;
}

}  // namespace

ReferenceCurve::ReferenceCurve(std::span<const float> y, std::span<const float> x, int n)
    : y_(positions_0_to_n(y, std::max(n, 0)))
    , x_(positions_0_to_n(x, std::max(n, 0)))
    , n_(std::max(n, 0))
{
    for (int i = 2; i <= n_ && rising_; ++i)
        rising_ = x_[static_cast<std::size_t>(i)] >= x_[static_cast<std::size_t>(i) - 1];
}

int ReferenceCurve::first_position_above(double x0) const
{
    const auto first = x_.begin() + 1;
    const auto last = x_.begin() + 1 + n_;
    auto found = last;
    if (!rising_)
        found = std::find_if(first, last, [x0](float x) { return x > x0; });
    else if (const auto from = x_.begin() + last_found_; x0 >= from[-1]) {
        // Nothing before `from` lies above x0: the position is found by walking on from there.
        found = from;
        while (found != last && *found <= x0)
            ++found;
    } else
        found = std::upper_bound(first, last, x0, [](double v, float x) { return v < x; });
    last_found_ = static_cast<int>(found - x_.begin());
    return found == last ? 0 : last_found_;
}

double ReferenceCurve::at(double x0) const
{
    // Beyond the last point the curve goes on along its last step: a reference lap a few metres
    // shorter than the lap compared with it then keeps its pace to the end.
    int i = first_position_above(x0);
    if (i == 0)
        i = std::max(n_, 1);
    const auto upper = static_cast<std::size_t>(i);
    const auto lower = upper - 1;
    const double run = static_cast<double>(x_[upper]) - x_[lower];
    const double t = std::abs(run) > 0.0001 ? (x0 - x_[lower]) / run : 1.0;
    return y_[lower] + t * (static_cast<double>(y_[upper]) - y_[lower]);
}

double interpolate_at(std::span<const float> y, std::span<const float> x, int n, double x0)
{
    return ReferenceCurve(y, x, n).at(x0);
}

void calculate_delta_times(DataContext& context, int reference, int first)
{
    TelemetryStore& store = context.store;
    LoadFeedback& feedback = context.feedback;

    feedback.set_busy_pointer(true);
    feedback.show_progress(true);
    feedback.progress_box().clear();
    feedback.pump_messages();
    ProgressDisplay display(feedback);
    const std::string caption = context.translator.translate("Calculating...");

    // A reference lap read from a reference file is hidden while it is replaced.
    if (is_block(store, store.reference_lap)) {
        const int parent = store.block_parent[static_cast<std::size_t>(store.reference_lap)];
        if (is_block(store, parent) && store.block_type[static_cast<std::size_t>(parent)] == block_reference_outing)
            set_shown(store, store.reference_lap, false);
    }

    store.reference_lap = reference;
    LapSeries reference_series;
    reference_series.read(store, reference);
    const ReferenceCurve curve(reference_series.time, reference_series.distance, reference_series.count);

    // The laps' series are read side by side. Their blocks are then made lap by lap, with the tape
    // as it grows, and the delta times worked out for all laps at once on a tape that holds still.
    std::vector<int> lap_blocks;
    const int last = store.block_count;
    for (int block = std::max(first, 1); block <= last; ++block)
        if (store.block_type[static_cast<std::size_t>(block)] == block_lap)
            lap_blocks.push_back(block);
    std::vector<LapToDo> laps(lap_blocks.size());
    read_laps_side_by_side(store, lap_blocks, [&](std::size_t k) { laps[k].series.read(store, lap_blocks[k]); });
    for (std::size_t k = 0; k < laps.size(); ++k) {
        const int lap = lap_blocks[k];
        show_progress(context, display, caption, lap);
        laps[k].block = open_series(store, lap, laps[k].series.count);
        if (laps[k].block != 0) {
            store.block_extra[static_cast<std::size_t>(laps[k].block)][0] = -lap;
            store.block_extra[static_cast<std::size_t>(laps[k].block)][1] = -lap;
        }
    }
    do_in_parallel(laps.size(), [&](std::size_t k) {
        if (laps[k].block == 0)
            return;
        const ReferenceCurve own_curve = curve;  // its walk is its own
        write_series_rows(store, laps[k].block, laps[k].series,
                          lap_delta(laps[k].series, own_curve, lap_blocks[k] == reference));
    });

    feedback.set_busy_pointer(false);
    feedback.show_progress(false);
    feedback.pump_messages();

    if (is_block(store, store.reference_lap))
        set_shown(store, store.reference_lap, true);
}

}  // namespace lapscope
