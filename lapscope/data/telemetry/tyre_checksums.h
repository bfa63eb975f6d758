#pragma once

#include <cstdint>
#include <string>

namespace lapscope {

// The tyre file the simulator's tyre checksum (a telemetry file's header) stands for; empty
// for a checksum the table does not list.
std::string tyre_name_for_checksum(int32_t checksum);

}  // namespace lapscope
