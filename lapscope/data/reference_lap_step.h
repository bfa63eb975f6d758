#pragma once

namespace lapscope {

struct DataContext;

// The last step of a telemetry load, after the outing and its laps are stored: the reference
// lap of the track, looked up once per track, and the delta times of the outing's new laps
// against it.
void apply_reference_lap(DataContext& context, int outing);

} // namespace lapscope
