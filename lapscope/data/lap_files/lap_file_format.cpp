/*
 * Gives the lap file's channel levels, its rounding to single precision, its timing check sum and
 * its setup-byte coding, and reads its checksum line and header. The header is read field by field
 * in file order, and both shifted texts are unshifted with the text shift. Callers read the
 * checksum line before the header.
 */
#include "lapscope/data/lap_files/lap_file_format.h"

#include <algorithm>
#include <array>
#include <limits>

#include "lapscope/data/base/binary_io.h"
#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/lap_files/char_shift_scrambler.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/name_text.h"

namespace lapscope {

namespace {

constexpr std::array<std::string_view, 6> level_2_channels{"time", "distance", "velocity", "x", "y", "z"};
constexpr std::array<std::string_view, 11> level_1_channels{
    "lat accel", "long accel",       "yaw",      "engine rpm",          "throttle", "unfiltered throttle",
    "brake",     "unfiltered brake", "steering", "unfiltered steering", "gear"};

// The checksum line lies within the first 256 bytes.
constexpr int checksum_line_reach = 256;

template <std::size_t n>
bool listed(const std::array<std::string_view, n>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

int channel_level(std::string_view name)
{
    if (listed(level_2_channels, name))
        return 2;
    if (listed(level_1_channels, name))
        return 1;
    return 0;
}

float to_single(double number)
{
    constexpr double largest = std::numeric_limits<float>::max();
    // Casting a double beyond float's range is undefined, so such values map to an infinity of
    // their own sign; NaN passes through the cast.
    if (number > largest)
        return std::numeric_limits<float>::infinity();
    if (number < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(number);
}

float timing_check_sum(float weighted_lap_time, float weighted_sector1, float weighted_sector2)
{
    const long double sum = static_cast<long double>(weighted_sector1) + weighted_lap_time + weighted_sector2;
    return to_single(static_cast<double>(sum));
}

float encode_setup_byte(float byte, int position)
{
    // The product is rounded to single before the division and the quotient again, while decoding
    // rounds only once, so a round trip may differ from the byte in its last places.
    const float scaled = to_single(static_cast<double>(byte) * chosen::lap_setup_factor);
    return to_single(static_cast<double>(scaled) / position);
}

float decode_setup_byte(float stored, int position)
{
    return to_single(static_cast<double>(stored) * position / chosen::lap_setup_factor);
}

std::string lap_file_track(const std::string& outing_text)
{
    return track_name_from_file(get_field_value(outing_text, "TRACK"));
}

std::optional<std::string> read_checksum_line(std::istream& in)
{
    std::string head;
    char c = 0;
    // Stops at 256 bytes, at a line feed or at the end of the stream; the line feed is consumed
    // but not kept.
    while (static_cast<int>(head.size()) < checksum_line_reach && in.get(c) && c != '\n')
        head += c;
    if (!head.starts_with("CHECK")) {
        // A short file sets the fail bit at its end; clearing it lets seekg(0) take effect.
        in.clear();
        in.seekg(0);
        return std::nullopt;
    }
    in.clear();
    // Cuts at a carriage return, so the CR of a CR LF ending is not part of the signature.
    const std::string line = head.substr(0, head.find_first_of("\r\n"));
    return get_field_value(line, lap_file::checksum_key);
}

LapFileHeader read_lap_file_header(std::istream& in)
{
    LapFileHeader header;
    header.outing_text = unscramble_text(read_counted_string(in), chosen::lap_text_shift);
    header.lap_number = read_long(in);
    header.start_time = read_single(in);
    header.end_time = read_single(in);
    header.weighted_lap_time = read_single(in);
    header.weighted_sector1 = read_single(in);
    header.weighted_sector2 = read_single(in);
    header.timing_sum = read_single(in);
    const int32_t extras = read_long(in);
    // Checking the count before the loop keeps a damaged count from making the loop read an
    // unbounded number of singles.
    if (extras < 0 || extras > lap_file::extra_count)
        throw FileFormatError("lap file with " + std::to_string(extras) + " lap extras");
    for (int32_t i = 0; i < extras; ++i)
        header.extras.push_back(read_single(in));
    header.label = read_counted_string(in);
    header.lap_text = unscramble_text(read_counted_string(in), chosen::lap_text_shift);
    return header;
}

}  // namespace lapscope
