#pragma once

// Channel names of an outing read from a telemetry file: the file's own channels under the
// names the program uses, followed by the columns the reader computes for every row.

#include <array>
#include <string>
#include <string_view>

namespace lapscope {

// A recorded name such as "Elapsed Time (s)": cut before its first "(", trimmed and
// lower-cased; then "elapsed time" becomes "time" and "pos x", "pos y", "pos z" become
// "x", "y", "z".
std::string telemetry_channel_name(std::string_view recorded);

// The columns the reader appends behind the file's channels, in this order.
// clang-format off
inline constexpr std::array<std::string_view, 31> computed_telemetry_columns{
    "velocity", "gear", "distance", "rain", "track dampness", "air temp", "track temp",
    "fr tyre crown temp", "fr tyre camber temp", "fl tyre crown temp", "fl tyre camber temp",
    "rr tyre crown temp", "rr tyre camber temp", "rl tyre crown temp", "rl tyre camber temp",
    "fl tyre average temp", "fr tyre average temp", "rl tyre average temp", "rr tyre average temp",
    "front ride height", "rear ride height", "aids1", "aids2", "aids3",
    "damper velocity rear lh", "damper velocity rear rh", "damper velocity front lh",
    "damper velocity front rh", "rear wheel speed differential", "steer ratio", "throttle ratio",
};
// clang-format on

}  // namespace lapscope
