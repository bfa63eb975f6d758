#include "lapscope/data/store/series_block.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lapscope/data/store/telemetry_store.h"

namespace lapscope {

namespace {

// A count stored as a float: a whole number from 0 up, or nothing.
std::optional<int64_t> stored_count(float value)
{
    if (!(value >= 0.0f) || value > 1e9f || value != std::floor(value))
        return std::nullopt;
    return static_cast<int64_t>(value);
}

}  // namespace

std::optional<SeriesBlock> series_block(const TelemetryStore& store, int block)
{
    if (block < 1 || block > store.block_count)
        return std::nullopt;
    const int64_t start = store.block_start[static_cast<size_t>(block)];
    // Only values in use count: a header whose rows were never written is no series.
    const int64_t last_used = std::min<int64_t>(store.tape_used, static_cast<int64_t>(store.sample_tape.size()) - 1);
    if (start < 1 || start + 2 > last_used)
        return std::nullopt;

    const auto rows = stored_count(store.sample_tape[static_cast<size_t>(start + 1)]);
    const auto columns = stored_count(store.sample_tape[static_cast<size_t>(start + 2)]);
    if (!rows || !columns)
        return std::nullopt;
    const int64_t last = start + 2 + *columns + *rows * *columns;
    if (last > last_used)
        return std::nullopt;

    SeriesBlock series;
    series.ids = static_cast<size_t>(start + 2);
    series.first_row = static_cast<size_t>(start + 3 + *columns);
    series.rows = static_cast<int>(*rows);
    series.columns = static_cast<int>(*columns);
    return series;
}

int column_of(const TelemetryStore& store, const SeriesBlock& series, int channel_id)
{
    if (channel_id <= 0)
        return 0;  // no channel (the name table was full)
    const auto id = static_cast<float>(channel_id);
    for (int column = series.columns; column >= 1; --column)
        if (store.sample_tape[series.ids + static_cast<size_t>(column)] == id)
            return column;
    return 0;
}

}  // namespace lapscope
