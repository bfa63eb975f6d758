#pragma once

#include <string>
#include <string_view>

namespace lapscope {

// The name of the simulator file with this signature (file_signature.h), or "unknown".
std::string known_file_name(std::string_view signature);

}  // namespace lapscope
