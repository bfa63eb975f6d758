#pragma once

// The progress display of a telemetry read: the caption with the share of the file read so
// far, and a bar in the progress box that turns from blue to red as it grows.

#include <cstdint>
#include <string>

#include "lapscope/data/draw_surface.h"

namespace lapscope {

class MainWindowLink;

class TelemetryLoadProgress {
public:
    // `caption` is the translated "Loading Telemetry..."; the share is counted in rows against
    // the rows a file of `file_length` bytes holds at about 228 bytes a row.
    TelemetryLoadProgress(MainWindowLink& window, std::string caption, int64_t file_length);

    // Shows the share and pumps the window's messages. A caption or bar that would look as it
    // already does is left alone: redrawing it would cost more than the rows it reports.
    void refresh(int row_count);

private:
    // What the display shows: the caption, and the bar's colour and length in whole pixels.
    struct Shown {
        std::string caption;
        Colour colour = 0;
        long bar_pixels = -1;  // nothing drawn yet
    };

    MainWindowLink& window_;
    std::string caption_;
    double expected_rows_;
    Shown shown_;
};

} // namespace lapscope
