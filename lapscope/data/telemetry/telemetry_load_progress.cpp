/*
 * Turns a count of built rows into a share of the rows a file of the given length is expected to
 * hold, and shows that share after the caption.
 */
#include "lapscope/data/telemetry/telemetry_load_progress.h"

#include <algorithm>
#include <cmath>

namespace lapscope {

namespace {

// For example, a 2280000-byte file is expected to hold 10000 rows.
constexpr double bytes_per_row = 228;

// A whole number without leading zeros, nothing for 0.
std::string whole_percent_text(double percent)
{
    const long rounded = std::lround(percent);
    // A share that rounds to 0 shows the caption followed by "%" alone.
    return rounded == 0 ? std::string() : std::to_string(rounded);
}

}  // namespace

TelemetryLoadProgress::TelemetryLoadProgress(LoadFeedback& feedback, std::string caption, int64_t file_length)
    : display_(feedback)
    , caption_(std::move(caption))
    , expected_rows_(static_cast<double>(file_length) / bytes_per_row)
{
}

void TelemetryLoadProgress::refresh(int row_count)
{
    // A zero-length file counts as complete. The share is capped at 100 because the estimate can
    // fall short, and 5000 of 10000 rows gives 50.
    const double percent = expected_rows_ > 0 ? std::min(100.0, row_count / expected_rows_ * 100.0) : 100.0;
    display_.show(caption_ + whole_percent_text(percent) + "%", percent);
}

}  // namespace lapscope
