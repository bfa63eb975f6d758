#pragma once

// Rounding the way the file formats round.

#include <cmath>

namespace lapscope {

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4), whatever the
// floating-point rounding mode.
inline double round_half_even(double value)
{
    double nearest = std::round(value);  // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        nearest = 2.0 * std::round(value / 2.0);
    return nearest;
}

}  // namespace lapscope
