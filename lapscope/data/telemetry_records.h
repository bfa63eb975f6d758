#pragma once

// The record stream of a telemetry file: sample rows, timing marks and conditions, read from
// the position after the embedded files until the data ends: at a sample row whose end test
// sums to 0, or at the end of the file (a record cut short by it counts as the end).
//
// A read takes two passes over the stream, both in big chunks: the first counts what the data
// holds, so the load can check it against the store before anything is stored; the second
// builds the rows straight into the room the load made for them.

#include <cstdint>
#include <istream>

namespace lapscope {

class MainWindowLink;
class TelemetryLoadProgress;
class TelemetryRowBuilder;
class TimingMarks;

struct TelemetryRecordCounts {
    int64_t rows = 0;
    int timing_marks = 0;
    int lap_marks = 0;  // the marks that end a lap; sector marks make no block of their own
};

// The first pass, from the stream's position. `builder` is a fresh one for the file's
// channels; only its conditions change. Throws TelemetryFileRefused as soon as the data holds
// more timing marks than the timing-mark table.
TelemetryRecordCounts count_telemetry_records(std::istream& in, TelemetryRowBuilder& builder);

// The second pass, from the same position with a fresh builder: at most `counts.rows` rows of
// the builder's row width into `rows`, and the timing marks, unmasked with `timing_key`, into
// `marks`, which the caller has emptied. Refreshes the progress display after every record
// while the row count is a multiple of 40 and pumps the window's messages after every timing
// mark. Returns the rows stored (fewer than counted only when the file changed meanwhile).
// Throws TelemetryFileRefused when the timing-mark table overflows.
int64_t read_telemetry_records(std::istream& in, TelemetryRowBuilder& builder, int32_t timing_key,
                               const TelemetryRecordCounts& counts, float* rows, TimingMarks& marks,
                               TelemetryLoadProgress& progress, MainWindowLink& window);

} // namespace lapscope
