/*
 * Turns a row count into a share of the rows the file length promises, then shows it as a caption
 * and a bar, touching the window only where the look changed.
 */
#include "lapscope/data/telemetry_load_progress.h"

#include <algorithm>
#include <cmath>

#include "lapscope/data/main_window_link.h"
#include "lapscope/data/value_helpers.h"

namespace lapscope {

namespace {

constexpr double bytes_per_row = 228;

// A whole number without leading zeros, nothing for 0.
std::string whole_percent_text(double percent)
{
    const long rounded = std::lround(percent);
    return rounded == 0 ? std::string() : std::to_string(rounded);
}

} // namespace

TelemetryLoadProgress::TelemetryLoadProgress(MainWindowLink& window, std::string caption, int64_t file_length)
    : window_(window), caption_(std::move(caption)), expected_rows_(static_cast<double>(file_length) / bytes_per_row)
{
}

void TelemetryLoadProgress::refresh(int row_count)
{
    DrawSurface& box = window_.progress_box();
    box.set_scale(0, 0, 100, 100);
    // With a 2,280,000-byte file 10,000 rows are expected; 2,500 rows give 25%, red 64 (63.75
    // rounded) and blue 75. A zero-length file shows 100% at once.
    const double percent = expected_rows_ > 0 ? std::min(100.0, row_count / expected_rows_ * 100.0) : 100.0;
    const auto red = static_cast<int>(round_half_even(2.55 * percent));
    const auto blue = static_cast<int>(round_half_even(100.0 - percent));
    const Shown now{caption_ + whole_percent_text(percent) + "%", rgb(red, 0, blue),
                    std::lround(box.width_in_pixels(percent))};
    // shown_ starts with an empty caption and a bar of -1 pixels, so the first refresh always sets
    // both.
    if (now.caption != shown_.caption)
        window_.set_progress_caption(now.caption);
    if (now.colour != shown_.colour || now.bar_pixels != shown_.bar_pixels)
        box.filled_box(0, 0, percent, 100, now.colour);
    shown_ = now;
    window_.pump_messages();
}

} // namespace lapscope
