/*
 * Turns a channel name as recorded in a telemetry file into the name the rest of the program uses.
 */
#include "lapscope/data/telemetry/telemetry_channels.h"

#include "lapscope/data/text/text_basics.h"

namespace lapscope {

std::string telemetry_channel_name(std::string_view recorded)
{
    // When the name has no "(", find gives npos and substr keeps the whole text.
    const std::string name = lower_case(trim(recorded.substr(0, recorded.find('('))));
    if (name == "elapsed time")
        return "time";
    if (name == "pos x")
        return "x";
    if (name == "pos y")
        return "y";
    if (name == "pos z")
        return "z";
    return name;
}

}  // namespace lapscope
