/*
 * Turns timing marks into lap blocks under an outing. It finds the fastest positive lap split,
 * then, for each lap mark, opens a block holding the lap number, start, end and two sector splits,
 * and flags the fastest laps as shown. Each block is made against a store checkpoint, so one that
 * does not fit leaves nothing behind.
 */
#include "lapscope/data/telemetry/lap_blocks.h"

#include <cmath>
#include <string>

#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/telemetry/timing_marks.h"
#include "lapscope/data/text/lap_time_text.h"

namespace lapscope {

namespace {

constexpr Colour hidden_lap_colour = rgb(120, 120, 250);

bool is_lap_mark(const TimingMark& mark, int flag)
{
    return mark.flag == flag && mark.is_lap_mark();
}

float fastest_split(const TimingMarks& marks, int flag)
{
    // 99999 is above any real split, so it is what comes back when no lap mark has a positive
    // split.
    float fastest = 99999;
    for (int i = 1; i <= marks.count(); ++i)
        if (is_lap_mark(marks[i], flag) && marks[i].split > 0 && marks[i].split < fastest)
            fastest = marks[i].split;
    return fastest;
}

struct SectorSplits {
    float first = 0;
    float second = 0;
};

// Splits from the lap's start to its sector marks; the last mark of a sector counts.
SectorSplits sector_splits(const TimingMarks& marks, int flag, int lap_number, float start)
{
    SectorSplits splits;
    for (int j = 1; j <= marks.count(); ++j) {
        const TimingMark& mark = marks[j];
        if (mark.flag != flag || mark.lap_number() != lap_number)
            continue;
        const double fraction = static_cast<double>(mark.code) + 1.0 - lap_number;
        // Rounded to the nearest tenth, not truncated, so float error in the code cannot shift the
        // sector: a code of 4.2 in lap 5 gives fraction 0.2 and sector 2.
        const int sector = static_cast<int>(std::floor(10.0 * fraction + 0.5));
        if (sector == 1)
            splits.first = mark.timestamp - start;
        else if (sector == 2)
            splits.second = mark.timestamp - start;
    }
    return splits;
}

// Makes the lap block of one lap mark; false, leaving the store as it was, when it does not fit.
bool add_lap_block(TelemetryStore& store, const TimingMarks& marks, int outing, int flag, const TimingMark& mark,
                   float fastest)
{
    const TelemetryStore::Checkpoint before = store.checkpoint();
    const int lap = store.open_block(block_lap, static_cast<int16_t>(outing), "LAPTIME=" + format_lap_time(mark.split));
    if (lap == 0)
        return false;
    auto& extras = store.block_extra[static_cast<std::size_t>(lap)];
    extras[0] = 0;
    extras[1] = hidden_lap_colour;
    // This is an exact compare with the value fastest_split returned, so tied laps are all shown
    // and each one takes the next lap colour.
    if (mark.split == fastest) {
        extras[0] = 1;
        extras[1] = store.lap_colours.next_lap_colour();
    }

    const int lap_number = mark.lap_number();
    const float start = mark.timestamp - mark.split;
    const SectorSplits splits = sector_splits(marks, flag, lap_number, start);
    // The && chain stops at the first push that finds no tape; restoring the checkpoint then
    // removes the block and any values already pushed.
    if (!(store.push_value(static_cast<float>(lap_number)) && store.push_value(start) &&
          store.push_value(mark.timestamp) && store.push_value(splits.first) && store.push_value(splits.second))) {
        store.restore(before);
        return false;
    }
    store.block_desc[static_cast<std::size_t>(lap)] += " SECTOR1=" + format_lap_time(splits.first) +
                                                       " SECTOR2=" + format_lap_time(splits.second);

    // A lap without sector times is dropped; its five tape values stay used.
    if (splits.first == 0 && splits.second == 0)
        --store.block_count;
    return true;
}

}  // namespace

bool build_lap_blocks(TelemetryStore& store, TimingMarks& marks, int outing, int flag)
{
    if (marks.count() == 0)
        marks.add({.flag = 1, .split = 9999, .code = 9999, .timestamp = 9999});

    // Found once before any block is made, so every lap is compared with the same value.
    const float fastest = fastest_split(marks, flag);
    for (int i = 1; i <= marks.count(); ++i)
        if (is_lap_mark(marks[i], flag) && !add_lap_block(store, marks, outing, flag, marks[i], fastest))
            return false;
    return true;
}

}  // namespace lapscope
