#pragma once

#include "lapscope/data/base/value_helpers.h"

namespace lapscope {

// A byte the reader keeps in a float column (packed flags), back as a whole number 0 to 255:
// nearest, halves to the even neighbour; anything outside the range is held at its ends.
inline unsigned stored_byte(double value)
{
    if (!(value > 0.0))
        return 0;
    return static_cast<unsigned>(round_half_even(value < 255.0 ? value : 255.0));
}

}  // namespace lapscope
