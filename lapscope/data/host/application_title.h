#pragma once

namespace lapscope {

// The main window's title before translation. Translated, it is the application's title and
// the name of its settings store.
inline constexpr char window_title[] = "Vantor 2002 Telemetry";

}  // namespace lapscope
