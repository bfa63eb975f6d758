#pragma once

// Outings, laps and delta-time series written into a TelemetryStore by hand, row by row, the
// way the readers lay them out.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lapscope/data/store/telemetry_store.h"

namespace lapscope {

using Rows = std::vector<std::vector<float>>;

// A block in the series layout with the given columns and rows; its index.
inline int add_series_block(TelemetryStore& store, int16_t type, int16_t parent,
                            const std::vector<std::string>& channels, const Rows& rows)
{
    const int block = store.open_block(type, parent, "");
    EXPECT_NE(block, 0);
    std::vector<float> values{1.0f, static_cast<float>(rows.size()), static_cast<float>(channels.size())};
    for (const std::string& name : channels)
        values.push_back(static_cast<float>(store.channel_index(name)));
    for (const std::vector<float>& row : rows) {
        EXPECT_EQ(row.size(), channels.size());
        values.insert(values.end(), row.begin(), row.end());
    }
    for (float value : values)
        EXPECT_TRUE(store.push_value(value));
    return block;
}

inline int add_outing(TelemetryStore& store, const std::vector<std::string>& channels, const Rows& rows)
{
    return add_series_block(store, block_outing, 0, channels, rows);
}

// A lap block of `outing` with its five lap values.
inline int add_lap(TelemetryStore& store, int outing, float start, float end, float number = 2)
{
    const int lap = store.open_block(block_lap, static_cast<int16_t>(outing), "");
    for (float value : {number, start, end, 0.0f, 0.0f})
        EXPECT_TRUE(store.push_value(value));
    return lap;
}

}  // namespace lapscope
