#pragma once

#include <string>
#include <string_view>

namespace lapscope {

class TelemetryStore;

// The mean of `channel` over a block's samples; 0 when the block has none.
double channel_average(TelemetryStore& store, int block, std::string_view channel);

// The decimal mark of the user's number settings (the C library's numeric locale, which the
// application takes from the user's environment at start).
char user_decimal_mark();

// The lap's weather means: "    AIR_TEMP=21.5 TRK_TEMP=30.2 RAIN=0.0 TRK_WET=12.5", each with one
// decimal and `decimal_mark`.
std::string weather_text(TelemetryStore& store, int lap, char decimal_mark);

// Appends its weather text to the lap text of every lap of `outing` (the laps the read just
// made follow it) and returns the weather text of the last one, empty when it has none.
std::string add_weather_text(TelemetryStore& store, int outing, char decimal_mark = user_decimal_mark());

// The driving aids a lap used, each at the highest level any of its samples shows, as
// "TC2AB1..." in a fixed order; "none" when there are none. TW1 when the lap's "fl tyre wear"
// did not change (a lap without that channel or without samples shows no TW).
std::string aid_codes(TelemetryStore& store, int lap);

// Appends " AIDS=[" + the aid codes + "]" to the lap text of every lap of `outing`.
void add_aid_codes(TelemetryStore& store, int outing);

}  // namespace lapscope
