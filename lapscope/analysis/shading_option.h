#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lapscope {

// The "ZVALUE" option of a graph, "(channel,minimum,maximum)": the trace is shaded by a third
// channel, from 40 % of its colour at the minimum to full colour at the maximum.
struct ShadingOption {
    std::string channel;
    double minimum = 0;
    double maximum = 0;
};

// The shading of a graph's option text; empty when it has no "ZVALUE" item or its value cannot
// be cut into channel, minimum and maximum (fewer than two commas, a comma first, no ")" after
// the second comma). The channel is the text from the second character to the first comma;
// the numbers are read from the start of their texts, 0 where none is.
std::optional<ShadingOption> shading_option(std::string_view options);

}  // namespace lapscope
