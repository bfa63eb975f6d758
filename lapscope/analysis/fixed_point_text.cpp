#include "lapscope/analysis/fixed_point_text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace lapscope {

std::string fixed_point_text(double value, int decimals, char decimal_mark)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale + 0.0;  // + 0.0 turns -0 into 0
    if (!std::isfinite(rounded))
        rounded = value;  // too large to scale: printf rounds it, or it is no number at all
    std::array<char, 400> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, rounded);
    std::string result = text.data();
    for (char& c : result)
        if (c == '.' || c == ',')  // printf writes the C library's numeric locale's mark
            c = decimal_mark;
    return result;
}

int column_decimals(double largest)
{
    const double magnitude = std::abs(largest);
    if (magnitude > 1000)
        return 0;
    if (magnitude > 100)
        return 1;
    return 2;
}

}  // namespace lapscope
