/*
 * Keeps the tape and the block table. A creator calls reserve_store_space, then open_block, then
 * push_value for each value, so a block's values follow its start in order. Readers find a lap by
 * scanning an outing's blocks for the lap number at offset 0, and read its times at offsets 1 to
 * 4.
 */
#include "lapscope/data/store/telemetry_store.h"

#include <cstdint>
#include <limits>
#include <new>

#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

// Returned as the lap time or sector time of any lap that cannot be found.
constexpr float missing_time = 9999.0f;

// A reservation that outgrows the tape's memory gets memory for half as much again; untouched,
// it costs address space only.
constexpr int64_t extra_memory_divisor = 2;

}  // namespace

// The tape has only its unused index 0 until the first data set gives it room.
TelemetryStore::TelemetryStore() : sample_tape(1)
{
}

void TelemetryStore::clear_all_data()
{
    // Index 0 is unused, hence the + 1. Swapping in a fresh tape lets the temporary take the old
    // memory away with it.
    SampleTape(reset_tape_capacity + 1).swap(sample_tape);  // hands the old memory back
    tape_capacity = reset_tape_capacity;
    block_count = 0;
    channel_count = 0;
    tape_used = 0;
    reference_lap = 0;
    last_telemetry_file_size = 0;
    last_telemetry_file_digest.reset();
}

bool TelemetryStore::reserve_store_space(int n)
{
    // Summed in 64 bits so that a large n cannot overflow an int; for example tape_used 100000 and
    // n 500 give 100500.
    int64_t wanted = int64_t{tape_used} + n;
    if (wanted <= tape_capacity)
        return true;
    if (wanted >= std::numeric_limits<int32_t>::max())
        return false;
    try {
        if (static_cast<size_t>(wanted) + 1 > sample_tape.capacity()) {
            // Only the used values move: the room beyond them is fresh memory, which reads as
            // zero without being written.
            SampleTape larger;
            // For wanted 100500 this reserves memory for 150750 + 1 values, so later small
            // reservations fit without moving the tape again.
            larger.reserve(static_cast<size_t>(wanted + wanted / extra_memory_divisor) + 1);
            // Only indexes 0 to tape_used are copied; values that were reserved but never written
            // are dropped.
            larger.assign(sample_tape.begin(), sample_tape.begin() + tape_used + 1);
            sample_tape.swap(larger);
        }
        sample_tape.resize(static_cast<size_t>(wanted) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set only after every allocation has succeeded, so a failure leaves the capacity unchanged.
    tape_capacity = static_cast<int>(wanted);
    return true;
}

const std::string& TelemetryStore::channel_name(int id) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::string no_name;
    if (id < 0 || id > max_channels)
        return no_name;
    return channel_names[static_cast<size_t>(id)];
}

int TelemetryStore::find_channel(std::string_view name) const
{
    // A linear scan that ignores case; the lowest matching id wins.
    for (int id = 1; id <= channel_count; ++id)
        if (equal_ignoring_case(channel_names[static_cast<size_t>(id)], name))
            return id;
    return 0;
}

int TelemetryStore::channel_index(const std::string& name)
{
    if (const int id = find_channel(name))
        return id;
    // Returning 0 leaves the table unchanged, and column_of treats 0 as no channel.
    if (channel_count == max_channels)
        return 0;
    ++channel_count;
    channel_names[static_cast<size_t>(channel_count)] = lower_case(trim(name));
    return channel_count;
}

float TelemetryStore::tape_value(int block, int offset) const
{
    // Summed in 64 bits and checked against the capacity, so a damaged start cannot read outside
    // the tape.
    int64_t index = int64_t{block_start[static_cast<size_t>(block)]} + offset;
    return index >= 0 && index <= tape_capacity ? sample_tape[static_cast<size_t>(index)] : 0.0f;
}

int TelemetryStore::find_lap(int outing, int lap_number) const
{
    // The lap number is compared with the float at offset 0. When several blocks carry the same
    // number, the first in block order wins.
    for (int block = 1; block <= block_count; ++block)
        if (block_parent[static_cast<size_t>(block)] == outing && double(tape_value(block, 0)) == double(lap_number))
            return block;
    return 0;
}

float TelemetryStore::get_lap_time(int outing, int lap_number) const
{
    int lap = find_lap(outing, lap_number);
    // Offset 2 minus offset 1: for example 125.5 - 40.0 gives 85.5.
    return lap == 0 ? missing_time : tape_value(lap, 2) - tape_value(lap, 1);
}

std::optional<float> TelemetryStore::get_sector_time(int outing, int lap_number, int sector) const
{
    int lap = find_lap(outing, lap_number);
    // A missing lap gives 9999 rather than an empty result. Sector 1 is read from offset 3 and
    // sector 2 from offset 4.
    if (lap == 0)
        return missing_time;
    if (sector == 1)
        return tape_value(lap, 3);
    if (sector == 2)
        return tape_value(lap, 4);
    return std::nullopt;
}

void TelemetryStore::start_new_data_set(const std::string& track)
{
    clear_all_data();
    current_track = track;
    map_track_name = track;
    new_data_loaded = true;
}

int TelemetryStore::open_block(int16_t type, int16_t parent, std::string desc)
{
    // When the table is full, nothing changes.
    if (block_count == max_blocks)
        return 0;
    size_t row = static_cast<size_t>(++block_count);
    block_type[row] = type;
    block_parent[row] = parent;
    // The block begins at the next value push_value will write.
    block_start[row] = tape_used + 1;
    block_desc[row] = std::move(desc);
    block_extra[row].fill(0.0);
    // Results worked out for an earlier block at this index no longer hold, so they are cleared.
    time_order[row] = {};
    lap_rows[row] = {};
    return block_count;
}

bool TelemetryStore::push_value(float value)
{
    // Values can only go into room already reserved with reserve_store_space.
    if (tape_used >= tape_capacity)
        return false;
    sample_tape[static_cast<size_t>(++tape_used)] = value;
    return true;
}

void TelemetryStore::restore(const Checkpoint& mark)
{
    // Only the counts are rewound. Rows, values and names beyond them stay in memory but are out
    // of use, and are overwritten by the next open_block, push_value or new channel name.
    block_count = mark.block_count;
    tape_used = mark.tape_used;
    channel_count = mark.channel_count;
}

}  // namespace lapscope
