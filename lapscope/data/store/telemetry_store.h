#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lapscope/data/base/file_digest.h"
#include "lapscope/data/base/zero_page_allocator.h"
#include "lapscope/data/store/colour_helpers.h"

namespace lapscope {

// Block types of the block table.
enum BlockType : int16_t {
    block_lap = 1,
    block_outing = 2,
    block_reference_outing = -2,
    block_car_setup = 3,
    block_delta_series = 4,
};

// The tape's values; new room reads as zero.
using SampleTape = std::vector<float, ZeroPageAllocator<float>>;

// Every telemetry value loaded in this run: one flat tape of floats cut into typed blocks,
// the channel-name table and the data-set state. Blocks count from 1 (0 means none) and tape
// index 0 is never used, so block and tape numbers read like the file formats that carry them.
class TelemetryStore {
public:
    static constexpr int max_blocks = 2200;
    static constexpr int max_channels = 100;
    static constexpr int extra_count = 7;
    static constexpr int reset_tape_capacity = 100000;

    TelemetryStore();

    // Tape.
    SampleTape sample_tape;  // indexes 0 .. tape_capacity
    int tape_capacity = 0;
    int tape_used = 0;

    // Block table, indexes 0 .. max_blocks; blocks 1 .. block_count are in use.
    int block_count = 0;
    std::array<int16_t, max_blocks + 1> block_type{};
    std::array<int16_t, max_blocks + 1> block_parent{};
    std::array<int32_t, max_blocks + 1> block_start{};
    std::array<std::string, max_blocks + 1> block_desc{};
    std::array<std::array<double, extra_count>, max_blocks + 1> block_extra{};

    // Where a series block's rows and time column lay when something about them was worked out.
    // Rows are not rewritten once laps read them, so what was worked out holds while the layout
    // is the same, until the block's index is opened anew.
    struct RowLayout {
        std::size_t first_row = 0;
        int rows = -1;  // -1: nothing worked out
        int columns = 0;
        int time_column = 0;
        bool operator==(const RowLayout&) const = default;
    };
    // Whether a series block's time column never falls, worked out by the first lap cut that
    // reads the block.
    struct TimeOrder {
        RowLayout layout;
        bool never_falls = false;
    };
    mutable std::array<TimeOrder, max_blocks + 1> time_order{};
    // The rows of its outing a lap keeps, worked out by the first cut of the lap, for the outing
    // layout and the lap times it was worked out for.
    struct RowRun {
        int first = 0;
        int last = 0;
        bool all_kept = false;  // every row of the run lies in the lap
    };
    struct LapRows {
        RowLayout outing;
        float start = 0;
        float end = 0;
        RowRun run;
    };
    mutable std::array<LapRows, max_blocks + 1> lap_rows{};

    // Channel-name table, indexes 0 .. max_channels; 1 .. channel_count in use.
    int channel_count = 0;
    std::array<std::string, max_channels + 1> channel_names{};

    // Data-set state.
    std::string current_track = "(no data loaded)";
    std::string map_track_name;
    int reference_lap = 0;
    std::string reference_track;
    int current_lap = 0;
    bool busy = false;
    // Work under way that pumps window messages (see WorkInProgress): the timer waits for it.
    int work_in_progress = 0;
    // The telemetry file loaded last, so that the very same file is not loaded twice.
    int64_t last_telemetry_file_size = 0;
    std::optional<FileDigest> last_telemetry_file_digest;
    bool new_data_loaded = false;
    std::string telemetry_track_file = "NULL";

    // Colours of newly loaded laps; lives for the whole run, a reset does not touch it.
    LapColourCycle lap_colours;

    void clear_all_data();
    // Raises the capacity to exactly tape_used + n when that is more; never shrinks. The memory
    // behind it grows in larger steps, so the small reservations that follow a load (its
    // reference lap, its delta times) do not move the whole tape. Returns
    // false, changing nothing, when the room cannot be had (beyond the tape's index range or
    // out of memory).
    bool reserve_store_space(int n);
    // An empty text for an id outside 0 .. max_channels.
    const std::string& channel_name(int id) const;
    // Id of the name (case-insensitive); an unknown name is appended trimmed and lower-cased.
    // Returns 0 (no channel) when the table is full.
    int channel_index(const std::string& name);
    // Id of the name (case-insensitive); 0 for a name the table lacks, which it leaves out.
    int find_channel(std::string_view name) const;
    // 9999 when the outing carries no block with that lap number.
    float get_lap_time(int outing, int lap_number) const;
    // 9999 for a missing lap; empty for a sector other than 1 or 2.
    std::optional<float> get_sector_time(int outing, int lap_number, int sector) const;
    void start_new_data_set(const std::string& track);

    // Block creation. open_block appends a row (start = tape_used + 1, extras 0) and returns its
    // index, or 0 when the table is full. push_value appends one value to the tape and returns
    // false, writing nothing, when the reserved capacity is reached.
    int open_block(int16_t type, int16_t parent, std::string desc);
    bool push_value(float value);
    // Value at tape offset `offset` of block `block`.
    float& at(int block, int offset) { return sample_tape[static_cast<size_t>(block_start[block] + offset)]; }
    float at(int block, int offset) const { return sample_tape[static_cast<size_t>(block_start[block] + offset)]; }

    // A creator that fails half way puts the store back as it was. Take the checkpoint after
    // any start_new_data_set: a reset empties the tape and cannot be undone.
    struct Checkpoint {
        int block_count;
        int tape_used;
        int channel_count;
    };
    Checkpoint checkpoint() const { return {block_count, tape_used, channel_count}; }
    void restore(const Checkpoint& mark);

private:
    // Tape value at `offset` of `block`, 0 beyond the tape (a short block at the tape's end).
    float tape_value(int block, int offset) const;
    // First block of `outing` whose offset-0 value is `lap_number`; 0 for none.
    int find_lap(int outing, int lap_number) const;
};

}  // namespace lapscope
