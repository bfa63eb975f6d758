#include "lapscope/data/ranking/lap_path_signature.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/store/channel_series.h"

namespace lapscope {

namespace {

// Rounded to the nearest whole number, halves to the even one, held to the 32-bit range; a
// sample that is not a number counts as 0.
std::int32_t weighted_sample(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::floor(value);
    const double fraction = value - whole;
    double rounded = whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        rounded = whole + 1;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (rounded < lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (rounded > highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

class PathFold {
public:
    void add(std::span<const float> samples)
    {
        for (const float sample : samples) {
            running_ ^= weighted_sample(sample * weight_);
            weight_ *= chosen::path_weight_factor;
            if (weight_ > chosen::path_weight_bound)
                weight_ = chosen::path_first_weight;
        }
    }

    // The absolute value; the one value without a positive counterpart gives the largest.
    std::int32_t result() const
    {
        if (running_ == std::numeric_limits<std::int32_t>::min())
            return std::numeric_limits<std::int32_t>::max();
        return running_ < 0 ? -running_ : running_;
    }

private:
    std::int32_t running_ = 0;
    double weight_ = chosen::path_first_weight;
};

}  // namespace

std::int32_t lap_path_signature(TelemetryStore& store, int lap)
{
    std::vector<float> series(max_path_samples + 1);
    PathFold fold;
    for (const char* channel : {"x", "z"}) {
        const int count = get_channel_series(store, lap, channel, series);
        fold.add(std::span<const float>(series).subspan(1, static_cast<size_t>(std::max(count, 0))));
    }
    return fold.result();
}

}  // namespace lapscope
