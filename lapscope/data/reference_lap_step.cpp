#include "lapscope/data/reference_lap_step.h"

namespace lapscope {

// Reference lap files are not read yet, so a load sets no reference lap and the new laps get no
// delta times here.
void apply_reference_lap(DataContext&, int) {}

} // namespace lapscope
