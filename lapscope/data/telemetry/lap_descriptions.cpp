#include "lapscope/data/telemetry/lap_descriptions.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <span>
#include <vector>

#include "lapscope/data/base/stored_byte.h"
#include "lapscope/data/store/channel_series.h"
#include "lapscope/data/store/telemetry_store.h"

namespace lapscope {

namespace {

// Room for `n` series of a block, each for every sample it can hold, asked for `channels`.
template <std::size_t n>
struct SeriesOfBlock {
    std::vector<float> room;
    std::array<SeriesRequest, n> requests;

    SeriesOfBlock(TelemetryStore& store, int block, const std::array<std::string_view, n>& channels)
    {
        const auto size = static_cast<std::size_t>(series_row_count(store, block)) + 1;
        room.resize(n * size);
        for (std::size_t k = 0; k < n; ++k)
            requests[k] = {channels[k], std::span<float>(room).subspan(k * size, size)};
        get_channel_series(store, block, requests);
    }

    std::span<const float> values(std::size_t k) const
    {
        return requests[k].series.subspan(1, static_cast<std::size_t>(requests[k].count));
    }
};

// The means of `channels` over a block's samples, read in one walk; 0 for a channel without any.
template <std::size_t n>
std::array<double, n> channel_averages(TelemetryStore& store, int block,
                                       const std::array<std::string_view, n>& channels)
{
    const SeriesOfBlock<n> series(store, block, channels);
    std::array<double, n> sums{};
    std::size_t longest = 0;
    for (std::size_t k = 0; k < n; ++k)
        longest = std::max(longest, series.values(k).size());
    // Sample by sample, so the channels' sums are added side by side.
    for (std::size_t i = 0; i < longest; ++i)
        for (std::size_t k = 0; k < n; ++k)
            if (i < series.values(k).size())
                sums[k] += series.values(k)[i];
    for (std::size_t k = 0; k < n; ++k)
        sums[k] = series.values(k).empty() ? 0 : sums[k] / static_cast<double>(series.values(k).size());
    return sums;
}

bool is_lap_of(const TelemetryStore& store, int block, int outing)
{
    return store.block_type[static_cast<std::size_t>(block)] == block_lap &&
           store.block_parent[static_cast<std::size_t>(block)] == outing;
}

// One decimal, halves away from zero, with the given decimal mark.
std::string one_decimal(double value, char decimal_mark)
{
    const double rounded = std::round(value * 10.0) / 10.0 + 0.0;  // + 0.0 turns -0 into 0
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.1f", rounded);
    std::string result = text.data();
    for (char& c : result)
        if (c == '.' || c == ',')
            c = decimal_mark;
    return result;
}

enum AidByte { aids1, aids2, aids3 };
constexpr std::array<std::string_view, 3> aid_channels{"aids1", "aids2", "aids3"};

// A driving aid and the bits of its aid byte that show it in use; a level-2 bit outranks a
// level-1 bit. Listed in the order the codes are written.
struct AidRule {
    const char* code;
    AidByte byte;
    unsigned level1_bits;
    unsigned level2_bits;  // 0 for aids with one level
};

constexpr std::array<AidRule, 10> aid_rules{{
    {"ST", aids2, 64, 128},
    {"OP", aids2, 16, 0},
    {"BP", aids3, 1, 2},
    {"SC", aids1, 16, 32},
    {"SP", aids3, 8, 4},
    {"TC", aids1, 1, 2},
    {"AB", aids1, 4, 8},
    {"IN", aids2, 4, 0},
    {"SH", aids1, 64 | 128, 0},
    {"CL", aids2, 1, 0},
}};

// The tyre-wear aid: the lap's wear did not change from its first sample to its last.
bool tyre_wear_off(std::span<const float> wear)
{
    return !wear.empty() && wear.front() == wear.back();
}

// Appends `text_of(lap)` to the lap text of every lap of `outing` (the laps the read just made
// follow it) and returns what was appended, in lap order. Most laps are read side by side.
template <typename TextOfLap>
std::vector<std::string> lap_texts(TelemetryStore& store, int outing, TextOfLap text_of)
{
    std::vector<int> laps;
    for (int block = outing + 1; block <= store.block_count; ++block)
        if (is_lap_of(store, block, outing))
            laps.push_back(block);
    std::vector<std::string> texts(laps.size());
    read_laps_side_by_side(store, laps, [&](std::size_t k) { texts[k] = text_of(laps[k]); });
    for (std::size_t k = 0; k < laps.size(); ++k)
        store.block_desc[static_cast<std::size_t>(laps[k])] += texts[k];
    return texts;
}

}  // namespace

double channel_average(TelemetryStore& store, int block, std::string_view channel)
{
    return channel_averages<1>(store, block, {channel})[0];
}

char user_decimal_mark()
{
    const std::lconv* numbers = std::localeconv();
    return numbers && numbers->decimal_point && numbers->decimal_point[0] ? numbers->decimal_point[0] : '.';
}

std::string weather_text(TelemetryStore& store, int lap, char decimal_mark)
{
    const std::array<double, 4> means = channel_averages<4>(store, lap,
                                                            {"air temp", "track temp", "rain", "track dampness"});
    const auto mean = [&](std::size_t k) { return one_decimal(means[k], decimal_mark); };
    return "    AIR_TEMP=" + mean(0) + " TRK_TEMP=" + mean(1) + " RAIN=" + mean(2) + " TRK_WET=" + mean(3);
}

std::string add_weather_text(TelemetryStore& store, int outing, char decimal_mark)
{
    const std::vector<std::string> texts = lap_texts(store, outing,
                                                     [&](int lap) { return weather_text(store, lap, decimal_mark); });
    return texts.empty() ? std::string() : texts.back();
}

std::string aid_codes(TelemetryStore& store, int lap)
{
    // An aid's level is the highest any sample of the lap shows: the bits of all samples
    // together tell it.
    const SeriesOfBlock<4> series(store, lap,
                                  {aid_channels[aids1], aid_channels[aids2], aid_channels[aids3], "fl tyre wear"});
    std::array<unsigned, aid_channels.size()> lap_bits{};
    for (const AidByte byte : {aids1, aids2, aids3})
        for (float value : series.values(byte))
            lap_bits[byte] |= stored_byte(value);

    std::string codes;
    for (const AidRule& rule : aid_rules) {
        const unsigned bits = lap_bits[rule.byte];
        if (bits & rule.level2_bits)
            codes += rule.code + std::string("2");
        else if (bits & rule.level1_bits)
            codes += rule.code + std::string("1");
    }
    if (tyre_wear_off(series.values(3)))
        codes += "TW1";
    return codes.empty() ? "none" : codes;
}

void add_aid_codes(TelemetryStore& store, int outing)
{
    lap_texts(store, outing, [&](int lap) { return " AIDS=[" + aid_codes(store, lap) + "]"; });
}

}  // namespace lapscope
