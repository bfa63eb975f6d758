#pragma once

#include <string>

#include "lapscope/data/telemetry/lap_descriptions.h"

namespace lapscope {

// `value` as fixed-point text with `decimals` decimals and at least one integer digit, halves
// rounded away from zero, no group separators, the user's decimal mark ("-0.00" comes out as
// "0.00").
std::string fixed_point_text(double value, int decimals, char decimal_mark = user_decimal_mark());

// Decimals of a value column whose largest value is `largest`: two, one above a magnitude of
// 100, none above 1000.
int column_decimals(double largest);

}  // namespace lapscope
