#pragma once

// The second pass of a telemetry read: the rows of every stretch the first pass found, built
// on several threads at once while the calling thread keeps the window's messages pumped.

#include <cstdint>

namespace lapscope {

class ReadOnlyFile;
class TelemetryLoadProgress;
class TelemetryRowBuilder;
struct TelemetryRecordScan;

// Builds the rows of `scan` into `rows` with copies of `fresh_builder`, a builder for the
// file's channels that has built nothing. Meanwhile the calling thread refreshes the progress
// display with the rows built so far, counted in whole multiples of 40. Returns the rows
// stored: all that the scan counted, or fewer when the file changed since the scan and a
// stretch ended early, as no row after that end counts. Throws what a builder thread threw.
int64_t build_telemetry_rows(const ReadOnlyFile& file, const TelemetryRowBuilder& fresh_builder,
                             const TelemetryRecordScan& scan, float* rows, TelemetryLoadProgress& progress);

}  // namespace lapscope
