#pragma once

#include <filesystem>
#include <string>

namespace lapscope {

// Priority of the calling (user-interface) thread: the highest it may have, and back to
// normal. Best effort: a refusal by the system is not reported.
void raise_thread_priority();
void normal_thread_priority();

// The primary screen's size in pixels as "<width>x<height>", e.g. "1920x1080".
std::string screen_resolution_text();

// The title prefix, lower case, of the simulator's window.
inline constexpr const char* simulator_title_prefix = "quillet 2002 v";
// True when `title` starts with the simulator's prefix, ignoring the case of the title.
bool is_simulator_title(const std::string& title);
// Brings the simulator's window to the front: of the windows whose title matches, the last
// met walking from the top of the stacking order down. Nothing when none matches.
void activate_simulator_window();

// The file-system id of the volume holding `folder` as a signed 32-bit decimal; "0" when it
// cannot be read.
std::string disk_serial_id(const std::filesystem::path& folder);
// The hardware address of the first network interface that is not the loopback, as twelve
// upper-case hex digits; "000000000000" when there is none.
std::string network_adapter_id();

}  // namespace lapscope
