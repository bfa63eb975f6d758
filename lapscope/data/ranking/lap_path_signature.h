#pragma once

#include <cstdint>

namespace lapscope {

class TelemetryStore;

// The driven line of lap block `lap` reduced to one number for the lap identifier of a ranking
// submission: its x samples, then its z samples, each times a running position weight,
// rounded and folded together by exclusive or. Never negative; 0 for a lap without samples.
// A lap with more samples covers only the first max_path_samples of each series.
std::int32_t lap_path_signature(TelemetryStore& store, int lap);

inline constexpr int max_path_samples = 15000;

}  // namespace lapscope
