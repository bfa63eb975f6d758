#include "lapscope/data/lap_descriptions.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "lapscope/data/channel_series.h"
#include "lapscope/data/stored_byte.h"
#include "lapscope/data/telemetry_store.h"

namespace lapscope {

namespace {

// Room for every sample a block's series can hold.
std::vector<float> series_room(const TelemetryStore& store, int block)
{
    return std::vector<float>(static_cast<std::size_t>(series_row_count(store, block)) + 1);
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
constexpr std::array<const char*, 3> aid_channels{"aids1", "aids2", "aids3"};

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
bool tyre_wear_off(TelemetryStore& store, int lap, std::vector<float>& series)
{
    const int count = get_channel_series(store, lap, "fl tyre wear", series);
    return count > 0 && series[1] == series[static_cast<std::size_t>(count)];
}

} // namespace

double channel_average(TelemetryStore& store, int block, std::string_view channel)
{
    std::vector<float> series = series_room(store, block);
    const int count = get_channel_series(store, block, channel, series);
    if (count == 0)
        return 0;
    double sum = 0;
    for (int i = 1; i <= count; ++i)
        sum += series[static_cast<std::size_t>(i)];
    return sum / count;
}

char user_decimal_mark()
{
    const std::lconv* numbers = std::localeconv();
    return numbers && numbers->decimal_point && numbers->decimal_point[0] ? numbers->decimal_point[0] : '.';
}

std::string weather_text(TelemetryStore& store, int lap, char decimal_mark)
{
    const auto mean = [&](std::string_view channel) {
        return one_decimal(channel_average(store, lap, channel), decimal_mark);
    };
    return "    AIR_TEMP=" + mean("air temp") + " TRK_TEMP=" + mean("track temp") + " RAIN=" + mean("rain") +
           " TRK_WET=" + mean("track dampness");
}

std::string add_weather_text(TelemetryStore& store, int outing, char decimal_mark)
{
    std::string last;
    for (int block = outing + 1; block <= store.block_count; ++block) {
        if (!is_lap_of(store, block, outing))
            continue;
        last = weather_text(store, block, decimal_mark);
        store.block_desc[static_cast<std::size_t>(block)] += last;
    }
    return last;
}

std::string aid_codes(TelemetryStore& store, int lap)
{
    // An aid's level is the highest any sample of the lap shows: the bits of all samples
    // together tell it.
    std::vector<float> series = series_room(store, lap);
    std::array<unsigned, aid_channels.size()> lap_bits{};
    for (const AidByte byte : {aids1, aids2, aids3}) {
        const int count = get_channel_series(store, lap, aid_channels[byte], series);
        for (int i = 1; i <= count; ++i)
            lap_bits[byte] |= stored_byte(series[static_cast<std::size_t>(i)]);
    }

    std::string codes;
    for (const AidRule& rule : aid_rules) {
        const unsigned bits = lap_bits[rule.byte];
        if (bits & rule.level2_bits)
            codes += rule.code + std::string("2");
        else if (bits & rule.level1_bits)
            codes += rule.code + std::string("1");
    }
    if (tyre_wear_off(store, lap, series))
        codes += "TW1";
    return codes.empty() ? "none" : codes;
}

void add_aid_codes(TelemetryStore& store, int outing)
{
    for (int block = outing + 1; block <= store.block_count; ++block)
        if (is_lap_of(store, block, outing))
            store.block_desc[static_cast<std::size_t>(block)] += " AIDS=[" + aid_codes(store, block) + "]";
}

} // namespace lapscope
