#pragma once

// The record stream of a telemetry file: sample rows, timing marks and conditions, read from
// the position after the embedded files until the data ends: at a sample row whose end test
// sums to 0, or at the end of the file (a record cut short by it counts as the end).
//
// A read takes two passes. The first walks the stream in big chunks: it counts what the data
// holds, so the load can check it against the store before anything is stored, reads the
// timing marks and cuts the rows into stretches. The second builds each stretch's rows from its
// own bytes straight into the room the load made for them, several stretches at once.

#include <array>
#include <cstdint>
#include <vector>

#include "lapscope/data/telemetry/telemetry_row_builder.h"

namespace lapscope {

class Pump;
class ReadOnlyFile;
class TimingMarks;

struct TelemetryRecordCounts {
    int64_t rows = 0;
    int timing_marks = 0;
    int lap_marks = 0;  // the marks that end a lap; sector marks make no block of their own
};

// Consecutive rows and where the file holds them. A row carries over only what the two rows
// before it left, so a fresh builder that builds the stretch's lead-in rows and takes its
// conditions goes on exactly as one that had built every row before.
struct RowStretch {
    int64_t first_record = 0;  // file offset of the stretch's first record
    int64_t end = 0;           // file offset where its records end
    int64_t first_row = 0;
    int64_t rows = 0;
    RowConditions conditions;          // in force at its first record
    std::array<int64_t, 2> lead_in{};  // file offsets of the two rows before it, oldest first; none for row 0
};

// Every stretch after the first starts at a multiple of this many rows: few enough that a
// stretch's bytes stay in its thread's cache and a demo-sized outing has work for every thread.
constexpr int64_t rows_per_stretch = 1024;

struct TelemetryRecordScan {
    TelemetryRecordCounts counts;
    std::vector<RowStretch> stretches;  // in row order, each with at least one row
    bool cut_short = false;             // the file ends inside a record
};

// The first pass, from `offset` in `file`. `builder` is a fresh one for the file's channels;
// only its conditions change. The timing marks, unmasked with `timing_key`, go into `marks`,
// which the caller has emptied, and the window's messages are pumped after every one. Throws
// TelemetryFileRefused as soon as the data holds more timing marks than the timing-mark table.
TelemetryRecordScan scan_telemetry_records(const ReadOnlyFile& file, int64_t offset, TelemetryRowBuilder& builder,
                                           int32_t timing_key, TimingMarks& marks, Pump& pump);

// Builds the rows of one stretch into `rows`, the place of its first row, with `builder`, a
// fresh one for the file's channels. `buffer` takes the stretch's bytes; it is handed from
// stretch to stretch so that its memory is reused. Returns the rows built: fewer than the
// stretch's only when the file changed since the scan.
int64_t build_stretch_rows(const ReadOnlyFile& file, const RowStretch& stretch, TelemetryRowBuilder& builder,
                           std::vector<uint8_t>& buffer, float* rows);

}  // namespace lapscope
