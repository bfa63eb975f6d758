#pragma once

// Loading a telemetry file (telemetry.spt, layout in telemetry_format.h) into the store: one
// outing block with its rows, its laps with their descriptions and its car setup.

#include <filesystem>
#include <string>
#include <string_view>

#include "lapscope/data/telemetry/telemetry_load_seams.h"

namespace lapscope {

struct DataContext;

// Loads the telemetry file at `path` with the progress display, the busy pointer, the busy
// flag and time-critical thread priority (set back to normal at the end of a load). The file
// is opened once: what is loaded, its length and its digest all come from that open file.
// Passed over without a message (the debug log says so): the file loaded last, the same
// length and the same bytes, whose outing is already there. A file of another track
// than the loaded data starts a new data set. No file, a folder or an empty file is named in
// a message and loads nothing. A file older than version 0.04 (or no telemetry file), a
// damaged file, or one beyond the store's limits (more than 69 channels, more than 1000
// timing marks, more blocks or values than the store can take), is refused with a message and
// leaves the store as it was. A file that ends inside a record keeps what it holds before
// that, and a message says it was cut short and how many laps were loaded. A channel count
// the file's length cannot hold makes a damaged file, however large. Every message goes to
// the debug log as well. The path is opened without blocking, so a FIFO is told, not waited
// for; a folder, FIFO, socket or device is named as such. A file written over in place while it
// is read (its length or modification time changes) is read again, whatever the read came to,
// with the store put back first, once it has stayed as it is for a short while; a read after such
// a change that finds it empty, cut short or refused is no answer but a sign of the writer at
// work, and waits in the same way for the file to change and settle. A few seconds after the file
// was first seen changing, a file still changing is given up with a message that says it kept
// changing, and none of it is loaded; one left as the last read found it is taken as it is. A
// read that is thrown away gives back the memory it took.
void load_telemetry_file(DataContext& context, const std::filesystem::path& path, const TelemetryLoadSeams& seams = {});

}  // namespace lapscope
