#pragma once

namespace lapscope {

// The "steer ratio" and "throttle ratio" columns: a control's value against the kept value of
// its unfiltered channel. A file without the unfiltered channel leaves that kept value at 0;
// the ratio is then 0 rather than a division by zero.
inline float ratio_to_unfiltered(double value, double kept_unfiltered)
{
    return kept_unfiltered == 0.0 ? 0.0f : static_cast<float>(value / kept_unfiltered);
}

}  // namespace lapscope
