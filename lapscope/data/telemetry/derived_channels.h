#pragma once

namespace lapscope {

class TelemetryStore;

// Fills the columns of an outing that the simulator does not record and brings recorded ones
// into the shown units, in place: speed (miles-per-hour scale) and horizontal distance from
// the positions and times, accelerations in g, gear and wheels on track from the legality
// byte, wheelspin from the wheel rotations. Runs once per telemetry load; does nothing for a
// block that is not an outing with a "velocity" column. A missing "time", "x" or "z" column
// reads as 0, and each wheelspin column is converted when it is there.
void compute_derived_channels(TelemetryStore& store, int outing);

}  // namespace lapscope
