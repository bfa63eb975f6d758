#pragma once

#include <chrono>

#include "lapscope/data/base/chosen_values.h"

namespace lapscope {

// How long a transfer may take to connect and, in all, to finish; past either it fails as if
// the server were not there.
struct TransferLimits {
    std::chrono::milliseconds connect;
    std::chrono::milliseconds total;
};

inline constexpr TransferLimits ranking_request_limits{chosen::connect_time_limit, chosen::ranking_request_time_limit};
inline constexpr TransferLimits lap_upload_limits{chosen::connect_time_limit, chosen::lap_upload_time_limit};

}  // namespace lapscope
