#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace lapscope {

class TelemetryStore;

enum class SeriesFunction { none, abs, avg, min, max, filter };

// A channel expression of a graph layout: name, abs[name], avg[name], min[name], max[name] or
// filter[name,width]. Function words are lower case and compared exactly.
struct ChannelExpression {
    SeriesFunction function = SeriesFunction::none;
    std::string channel;
    int width = 0;  // samples on either side, for filter
};

// Parsed by position: the first three characters pick abs/avg/min/max, the first six filter.
// An expression that starts with a function word but lacks "[" before "]" (or, for filter,
// "[" before "," before "]") is taken whole as a channel name. A filter width is the number at
// the start of its text, rounded down; a negative one counts as 0.
ChannelExpression parse_channel_expression(std::string_view expression);

// The values of `expression` over block `block`, written to series[1] .. series[count]; returns
// count. The caller's room is series.size() - 1 values (series[0] is never written, nor is any
// position beyond count): a series longer than the room is cut at the room. Lap blocks are cut
// from their outing's rows by start and end time, and the bare expressions "time" and
// "distance" start at 0 at the lap's start; delta-time series read their own rows; every other
// block type gives 0. avg, min and max leave one value. Looking up an unknown channel name adds
// it to the store's channel-name table. Apart from that lookup, and the first look at an outing's
// time order, the walk allocates nothing.
int get_channel_series(TelemetryStore& store, int block, std::string_view expression, std::span<float> series);

// One series asked of a block, with the room it goes to and, once read, its count.
struct SeriesRequest {
    std::string_view expression;
    std::span<float> series;
    int count = 0;
};

// Several series of one block, each with its count, as get_channel_series gives them one by one
// (unknown names join the name table in the same order); a lap's run of rows is found once for
// all.
void get_channel_series(TelemetryStore& store, int block, std::span<SeriesRequest> requests);

// The most values get_channel_series can yield for `block`: the row count of the rows it reads
// (for a lap whose outing's times never fall, just the rows from its start to its end time).
// Size a series as this + 1 to never cut one.
int series_row_count(const TelemetryStore& store, int block);

// Calls `read(k)` for every lap laps[k], where each call reads the same channels of its lap
// through get_channel_series; most calls run side by side. Laps are read one at a time until
// every outing among them has had a lap with samples read: such a read adds any channel name the
// store lacks and works out the order of its outing's times. The reads that follow then change
// nothing in the store but their own lap's row run.
void read_laps_side_by_side(TelemetryStore& store, std::span<const int> laps,
                            const std::function<void(std::size_t)>& read);

}  // namespace lapscope
