#include "lapscope/data/store/channel_series.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory_resource>
#include <set>
#include <vector>

#include "lapscope/data/base/parallel_work.h"
#include "lapscope/data/store/series_block.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

constexpr std::size_t npos = std::string_view::npos;

SeriesFunction function_word(std::string_view expression)
{
    if (expression.starts_with("filter"))
        return SeriesFunction::filter;
    const std::string_view word = expression.substr(0, 3);
    if (word == "abs")
        return SeriesFunction::abs;
    if (word == "avg")
        return SeriesFunction::avg;
    if (word == "min")
        return SeriesFunction::min;
    if (word == "max")
        return SeriesFunction::max;
    return SeriesFunction::none;
}

int filter_width(std::string_view text)
{
    const double width = std::floor(number_at_start(text));
    if (!(width > 0.0))
        return 0;
    // Any width beyond the longest series acts alike; the cap keeps index sums within int.
    return static_cast<int>(std::min(width, static_cast<double>(std::numeric_limits<int>::max() / 4)));
}

bool in_range(const TelemetryStore& store, int block)
{
    return block >= 1 && block <= store.block_count;
}

// The block whose rows a lap's series are cut from: its outing (or reference outing).
int rows_of_lap(const TelemetryStore& store, int lap)
{
    const int outing = store.block_parent[static_cast<std::size_t>(lap)];
    if (!in_range(store, outing))
        return 0;
    const int16_t type = store.block_type[static_cast<std::size_t>(outing)];
    return type == block_outing || type == block_reference_outing ? outing : 0;
}

float row_time(const TelemetryStore& store, const SeriesBlock& rows, int time_column, int row)
{
    return store.sample_tape[rows.cell(row, time_column)];
}

TelemetryStore::RowLayout row_layout(const SeriesBlock& rows, int time_column)
{
    return {rows.first_row, rows.rows, rows.columns, time_column};
}

// Rows of an outing whose time order is looked at in one part.
constexpr int rows_per_order_part = 65536;

// Whether the block's times never fall, worked out once per block.
bool time_never_falls(const TelemetryStore& store, int block, const SeriesBlock& rows, int time_column)
{
    TelemetryStore::TimeOrder& known = store.time_order[static_cast<std::size_t>(block)];
    const TelemetryStore::RowLayout layout = row_layout(rows, time_column);
    if (!(known.layout == layout)) {
        // A long outing's rows are looked at in parts side by side; each part compares its rows
        // with the rows before them. A time that is no number falls against any neighbour.
        std::atomic<bool> falls = false;
        const int parts = (rows.rows + rows_per_order_part - 1) / rows_per_order_part;
        do_in_parallel(static_cast<std::size_t>(parts), [&](std::size_t part) {
            const int first = std::max(2, static_cast<int>(part) * rows_per_order_part + 1);
            const int last = std::min(rows.rows, static_cast<int>(part + 1) * rows_per_order_part);
            for (int r = first; r <= last && !falls; ++r)
                if (!(row_time(store, rows, time_column, r - 1) <= row_time(store, rows, time_column, r)))
                    falls = true;
        });
        known = {layout, !falls};
    }
    return known.never_falls;
}

// The first row of `first` .. `last` for which `after` holds, or last + 1; `after` must be false
// up to some row and true from there on.
template <typename Predicate>
int first_row_where(int first, int last, Predicate after)
{
    while (first <= last) {
        const int middle = first + (last - first) / 2;
        if (after(middle))
            last = middle - 1;
        else
            first = middle + 1;
    }
    return first;
}

using RowRun = TelemetryStore::RowRun;

// The rows the walk of a lap's cut has to visit: all rows, or, when the times never fall, just
// the run that the lap keeps (every row before it is earlier than the start, every row after it
// later than the end). Worked out once per lap: each search costs a cache miss per step.
RowRun rows_to_walk(const TelemetryStore& store, int lap, int outing, const SeriesBlock& rows, int time_column)
{
    const float start = store.at(lap, 1);
    const float end = store.at(lap, 2);
    TelemetryStore::LapRows& known = store.lap_rows[static_cast<std::size_t>(lap)];
    const TelemetryStore::RowLayout layout = row_layout(rows, time_column);
    if (known.outing == layout && known.start == start && known.end == end)
        return known.run;
    RowRun run{1, rows.rows, false};
    if (time_never_falls(store, outing, rows, time_column)) {
        const auto time = [&](int r) { return row_time(store, rows, time_column, r); };
        const int first = first_row_where(1, rows.rows, [&](int r) { return !(time(r) < start); });
        const int last = first_row_where(first, rows.rows, [&](int r) { return time(r) > end; }) - 1;
        run = {first, last, true};
    }
    known = {layout, start, end, run};
    return run;
}

// Series one walk over rows reads at most; more are read in turns.
constexpr std::size_t series_per_walk = 8;

// A request of a walk, parsed, with the column it reads and the values it has room for.
struct ColumnRead {
    SeriesRequest* request = nullptr;
    ChannelExpression parsed;
    int column = 0;  // 0: the series stays empty
    int room = 0;
};

using ColumnReads = std::span<ColumnRead>;

// Looks up the requests' channels in the order reads one by one would: each request's channel,
// and "time" after the first.
int look_up_channels(TelemetryStore& store, ColumnReads reads, std::array<int, series_per_walk>& channel_ids)
{
    int time_id = 0;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        channel_ids[k] = store.channel_index(reads[k].parsed.channel);
        if (k == 0)
            time_id = store.channel_index("time");
    }
    return time_id;
}

// "time" and "distance" start at 0 at the lap's start; the distance at the start lies on the
// line through the first two samples.
void rebase_to_lap_start(const ColumnRead& read, float start, float first_time, float second_time)
{
    const std::span<float> series = read.request->series;
    const int count = read.request->count;
    double origin = 0;
    if (read.request->expression == "time") {
        origin = start;
    } else if (read.request->expression == "distance") {
        origin = series[1];
        const double step = static_cast<double>(second_time) - first_time;
        if (count >= 2 && std::abs(step) > 0.001)
            origin += (start - static_cast<double>(first_time)) / step * (static_cast<double>(series[2]) - series[1]);
    } else {
        return;
    }
    for (int i = 1; i <= count; ++i)
        series[static_cast<std::size_t>(i)] = static_cast<float>(series[static_cast<std::size_t>(i)] - origin);
}

// Cuts a lap's samples from its outing's rows: every row whose time lies in [start, end].
void cut_lap_series(TelemetryStore& store, int lap, ColumnReads reads)
{
    const float start = store.at(lap, 1);
    const float end = store.at(lap, 2);
    std::array<int, series_per_walk> channel_ids{};
    const int time_id = look_up_channels(store, reads, channel_ids);

    const int outing = rows_of_lap(store, lap);
    const auto rows = series_block(store, outing);
    if (!rows)
        return;
    const int time_column = column_of(store, *rows, time_id);
    if (time_column == 0)
        return;
    int most = 0;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        reads[k].column = column_of(store, *rows, channel_ids[k]);
        if (reads[k].column == 0)
            reads[k].room = 0;
        most = std::max(most, reads[k].room);
    }
    if (most == 0)
        return;

    const RowRun run = rows_to_walk(store, lap, outing, *rows, time_column);
    const std::size_t stride = static_cast<std::size_t>(rows->columns);
    const float* row = store.sample_tape.data() + rows->cell(run.first, 1) - 1;  // so row[c] is column c
    int count = 0;
    float first_time = 0;
    float second_time = 0;
    if (run.all_kept) {
        // Only the channels' cells are read: on a long outing they are what the time goes on.
        // A channel at a time, so that each read steps through memory evenly.
        count = std::clamp(run.last - run.first + 1, 0, most);
        for (const ColumnRead& read : reads) {
            const float* cell = row + read.column;
            const std::span<float> series = read.request->series;
            for (int i = 1; i <= std::min(count, read.room); ++i, cell += stride)
                series[static_cast<std::size_t>(i)] = *cell;
        }
        if (count >= 1)
            first_time = row_time(store, *rows, time_column, run.first);
        if (count >= 2)
            second_time = row_time(store, *rows, time_column, run.first + 1);
    } else {
        const auto keep = [&](int kept) {
            for (const ColumnRead& read : reads)
                if (kept <= read.room)
                    read.request->series[static_cast<std::size_t>(kept)] = row[read.column];
        };
        for (int r = run.first; r <= run.last && count < most; ++r, row += stride) {
            const float time = row[time_column];
            if (time < start || time > end)
                continue;
            keep(++count);
            if (count == 1)
                first_time = time;
            else if (count == 2)
                second_time = time;
        }
    }
    for (ColumnRead& read : reads) {
        read.request->count = std::min(count, read.room);
        if (read.request->count > 0)
            rebase_to_lap_start(read, start, first_time, second_time);
    }
}

void read_delta_series(TelemetryStore& store, int block, ColumnReads reads)
{
    std::array<int, series_per_walk> channel_ids{};
    for (std::size_t k = 0; k < reads.size(); ++k)
        channel_ids[k] = store.channel_index(reads[k].parsed.channel);
    const auto rows = series_block(store, block);
    if (!rows)
        return;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        const int column = column_of(store, *rows, channel_ids[k]);
        if (column == 0)
            continue;
        const int count = std::min(rows->rows, reads[k].room);
        for (int r = 1; r <= count; ++r)
            reads[k].request->series[static_cast<std::size_t>(r)] = store.sample_tape[rows->cell(r, column)];
        reads[k].request->count = count;
    }
}

// Each value becomes the mean of the unfiltered values within `width` positions of it. A ring
// of the last width + 1 unfiltered values (on the stack for the usual small widths) lets the
// means be written back in place.
void filter_series(std::span<float> series, int count, int width)
{
    if (width == 0)
        return;
    const int ring_size = std::min(width, count) + 1;
    std::array<std::byte, 4096> local;
    std::pmr::monotonic_buffer_resource arena(local.data(), local.size());
    std::pmr::vector<float> ring(static_cast<std::size_t>(ring_size), &arena);

    double sum = 0;
    for (int i = 1; i <= std::min(width, count); ++i)
        sum += series[static_cast<std::size_t>(i)];
    for (int i = 1; i <= count; ++i) {
        if (i + width <= count)
            sum += series[static_cast<std::size_t>(i + width)];
        if (i - width - 1 >= 1)
            sum -= ring[static_cast<std::size_t>((i - width - 1) % ring_size)];
        const int lo = std::max(i - width, 1);
        const int hi = std::min(i + width, count);
        ring[static_cast<std::size_t>(i % ring_size)] = series[static_cast<std::size_t>(i)];
        series[static_cast<std::size_t>(i)] = static_cast<float>(sum / (hi - lo + 1));
    }
}

void apply_function(SeriesFunction function, std::span<float> series, int& count, int width)
{
    const auto values = series.subspan(1, static_cast<std::size_t>(count));
    switch (function) {
    case SeriesFunction::none:
        break;
    case SeriesFunction::abs:
        for (float& value : values)
            value = std::abs(value);
        break;
    case SeriesFunction::avg: {
        double sum = 0;
        for (float value : values)
            sum += value;
        series[1] = static_cast<float>(sum / count);
        count = 1;
        break;
    }
    case SeriesFunction::max: {
        float largest = -99999999.0f;
        for (float value : values)
            if (value > largest)
                largest = value;
        series[1] = largest;
        count = 1;
        break;
    }
    case SeriesFunction::min: {
        float smallest = 99999999.0f;
        for (float value : values)
            if (value < smallest)
                smallest = value;
        series[1] = smallest;
        count = 1;
        break;
    }
    case SeriesFunction::filter:
        filter_series(series, count, width);
        break;
    }
}

}  // namespace

ChannelExpression parse_channel_expression(std::string_view expression)
{
    ChannelExpression parsed;
    parsed.function = function_word(expression);
    const std::size_t open = expression.find('[');
    const std::size_t close = expression.find(']');
    const std::size_t comma = expression.find(',');

    if (parsed.function == SeriesFunction::filter && open != npos && comma != npos && close != npos && open < comma &&
        comma < close) {
        parsed.channel = expression.substr(open + 1, comma - open - 1);
        parsed.width = filter_width(expression.substr(comma + 1, close - comma - 1));
    } else if (parsed.function != SeriesFunction::none && parsed.function != SeriesFunction::filter && open != npos &&
               close != npos && open < close) {
        parsed.channel = expression.substr(open + 1, close - open - 1);
    } else {
        parsed.function = SeriesFunction::none;
        parsed.channel = expression;
    }
    return parsed;
}

int get_channel_series(TelemetryStore& store, int block, std::string_view expression, std::span<float> series)
{
    std::array<SeriesRequest, 1> request{{{expression, series}}};
    get_channel_series(store, block, request);
    return request[0].count;
}

void get_channel_series(TelemetryStore& store, int block, std::span<SeriesRequest> requests)
{
    for (SeriesRequest& request : requests)
        request.count = 0;
    if (!in_range(store, block))
        return;
    const int16_t type = store.block_type[static_cast<std::size_t>(block)];
    if (type != block_lap && type != block_delta_series)
        return;
    while (!requests.empty()) {
        // A series without room is not read, and its channel not looked up.
        std::array<ColumnRead, series_per_walk> walk;
        std::size_t reads = 0;
        std::size_t taken = 0;
        for (; taken < requests.size() && reads < walk.size(); ++taken) {
            SeriesRequest& request = requests[taken];
            if (request.series.size() >= 2)
                walk[reads++] = {&request, parse_channel_expression(request.expression), 0,
                                 static_cast<int>(request.series.size()) - 1};
        }
        const ColumnReads batch(walk.data(), reads);
        if (type == block_lap)
            cut_lap_series(store, block, batch);
        else
            read_delta_series(store, block, batch);
        for (ColumnRead& read : batch)
            if (read.request->count > 0)
                apply_function(read.parsed.function, read.request->series, read.request->count, read.parsed.width);
        requests = requests.subspan(taken);
    }
}

int series_row_count(const TelemetryStore& store, int block)
{
    if (!in_range(store, block))
        return 0;
    switch (store.block_type[static_cast<std::size_t>(block)]) {
    case block_lap: {
        const int outing = rows_of_lap(store, block);
        const auto rows = series_block(store, outing);
        if (!rows)
            return 0;
        const int time_column = column_of(store, *rows, store.find_channel("time"));
        if (time_column == 0)
            return rows->rows;
        const RowRun run = rows_to_walk(store, block, outing, *rows, time_column);
        return run.last - run.first + 1;
    }
    case block_delta_series: {
        const auto rows = series_block(store, block);
        return rows ? rows->rows : 0;
    }
    default:
        return 0;
    }
}

void read_laps_side_by_side(TelemetryStore& store, std::span<const int> laps,
                            const std::function<void(std::size_t)>& read)
{
    std::set<int> outings_read;  // outings of which a lap with samples has been read
    std::vector<std::size_t> side_by_side;
    for (std::size_t k = 0; k < laps.size(); ++k) {
        const int outing = in_range(store, laps[k]) ? rows_of_lap(store, laps[k]) : 0;
        if (outing == 0 || outings_read.contains(outing)) {
            side_by_side.push_back(k);
            continue;
        }
        read(k);
        if (series_row_count(store, laps[k]) > 0)
            outings_read.insert(outing);
    }
    do_in_parallel(side_by_side.size(), [&](std::size_t item) { read(side_by_side[item]); });
}

}  // namespace lapscope
