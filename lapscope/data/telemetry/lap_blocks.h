#pragma once

namespace lapscope {

class TelemetryStore;
class TimingMarks;

// Cuts `outing` into laps: one lap block per lap mark whose flag equals `flag` (the reader's
// marks carry 1), holding lap number (the first lap of a file is 2), start and end time and the
// two sector splits, with the lap text "LAPTIME=... SECTOR1=... SECTOR2=...". The fastest lap
// (every lap with the smallest positive split) is shown in the next lap colour; the others are
// hidden in RGB(120, 120, 250). A lap without either sector split is dropped again. With no
// marks at all a placeholder mark is added that yields no lap but still takes a lap colour.
// Returns false when the block table or the reserved tape ran out; the laps made until then
// stay and the store holds nothing of the lap that did not fit.
bool build_lap_blocks(TelemetryStore& store, TimingMarks& marks, int outing, int flag);

}  // namespace lapscope
