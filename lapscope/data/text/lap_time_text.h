#pragma once

// The lap-time text "m.ss.sss" (always a point as the decimal mark) and the lap date text.

#include <string>
#include <string_view>

namespace lapscope {

// Whole minutes, ".", then the remaining seconds as "00.000". The seconds are rounded on their
// own, so 119.9996 gives "1.60.000".
std::string format_lap_time(double seconds);

// "1.23.456" gives "83.456": the minutes before the first point, the seconds after it. A text
// without a point is read as seconds alone.
std::string lap_time_to_seconds_text(std::string_view lap_time);

// A DATE value "dd-mm-yyyy hh:mm" as "13 January 2003 17:41" (two-digit day, English month
// name, year, hour without a leading zero). A value that cannot be read comes back unchanged.
std::string format_lap_date(std::string_view date_value);

}  // namespace lapscope
