#pragma once

// The smaller and larger of two numbers, and rounding the way the file formats round.

#include <cmath>
#include <type_traits>

namespace lapscope {

// b when b is less than a, otherwise a (a on ties).
template <typename A, typename B>
constexpr std::common_type_t<A, B> min_value(A a, B b)
{
    return b < a ? b : a;
}

// b when b is greater than a, otherwise a (a on ties).
template <typename A, typename B>
constexpr std::common_type_t<A, B> max_value(A a, B b)
{
    return b > a ? b : a;
}

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4), whatever the
// floating-point rounding mode.
inline double round_half_even(double value)
{
    double nearest = std::round(value);  // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        nearest = 2.0 * std::round(value / 2.0);
    return nearest;
}

} // namespace lapscope
