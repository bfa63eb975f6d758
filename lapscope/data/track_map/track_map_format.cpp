/*
 * Encodes and decodes the pieces of a track map file: tagged numbers, five-single segment records,
 * and the two checks a reader compares with the values stored in the file. Integers are put
 * together and split byte by byte, lowest byte first, so the result doesn't depend on the
 * machine's own byte order. Doubles travel as their 64-bit pattern through std::bit_cast. Reading
 * throws FileFormatError on a short stream or an unknown type code, so a caller gets an exception,
 * not a partly read value.
 */
#include "lapscope/data/track_map/track_map_format.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "lapscope/data/base/binary_io.h"
#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/program_folders.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

// Walks the bytes from the last to the first, shifting each earlier one in below, so the bytes 34
// 12 give 0x1234. The width must be at most 8 for the result to hold it.
template <std::size_t width>
std::uint64_t read_little_endian(std::istream& in)
{
    std::array<char, width> bytes{};
    if (!in.read(bytes.data(), width))
        throw FileFormatError("track map file ends inside a number");
    std::uint64_t bits = 0;
    for (std::size_t i = width; i-- > 0;)
        bits = bits << 8 | static_cast<unsigned char>(bytes[i]);
    return bits;
}

template <std::size_t width>
void write_little_endian(std::ostream& out, std::uint64_t bits)
{
    std::array<char, width> bytes{};
    for (char& byte : bytes) {
        byte = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    out.write(bytes.data(), width);
}

// A NaN fails both comparisons and so throws too. For int16, 3.0 passes as 3, while 3.5 or 40000
// throw.
template <typename Integer>
Integer whole_number(double value)
{
    if (!(value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max()) ||
        value != std::floor(value))
        throw std::out_of_range("not a whole number that fits the tagged type: " + std::to_string(value));
    return static_cast<Integer>(value);
}

}  // namespace

double read_tagged_number(std::istream& in)
{
    // The code is read as unsigned bits and reinterpreted as int16, so an unknown code appears
    // signed in the error text.
    const auto type = static_cast<int16_t>(read_little_endian<2>(in));
    switch (static_cast<TaggedType>(type)) {
    case TaggedType::int16:
        return static_cast<int16_t>(read_little_endian<2>(in));
    case TaggedType::int32:
        return static_cast<int32_t>(read_little_endian<4>(in));
    case TaggedType::single:
        return read_single(in);
    case TaggedType::double_precision:
        return std::bit_cast<double>(read_little_endian<8>(in));
    }
    throw FileFormatError("unknown type code " + std::to_string(type) + " of a tagged number");
}

void write_tagged_number(std::ostream& out, TaggedType type, double value)
{
    write_little_endian<2>(out, static_cast<uint16_t>(type));
    switch (type) {
    case TaggedType::int16:
        write_little_endian<2>(out, static_cast<uint16_t>(whole_number<int16_t>(value)));
        return;
    case TaggedType::int32:
        write_little_endian<4>(out, static_cast<uint32_t>(whole_number<int32_t>(value)));
        return;
    case TaggedType::single:
        write_single(out, value);
        return;
    case TaggedType::double_precision:
        write_little_endian<8>(out, std::bit_cast<std::uint64_t>(value));
        return;
    }
}

TrackSegment read_track_segment(std::istream& in)
{
    TrackSegment segment;
    for (float* value : {&segment.x1, &segment.z1, &segment.x2, &segment.z2, &segment.type})
        *value = read_single(in);
    return segment;
}

void write_track_segment(std::ostream& out, const TrackSegment& segment)
{
    for (float value : {segment.x1, segment.z1, segment.x2, segment.z2, segment.type})
        write_single(out, value);
}

// The n-th boundary line counts n times, starting at 1, so reordering the lines changes the check
// just as changing a coordinate does.
double track_content_check(int segment_count, std::span<const TrackSegment> boundary_lines)
{
    const auto& weights = chosen::track_content_coordinate_weights;
    double check = chosen::track_content_count_weight * segment_count;
    double place = 0;
    for (const TrackSegment& line : boundary_lines) {
        ++place;
        check += place * (weights[0] * line.x1 + weights[1] * line.z1 + weights[2] * line.x2 + weights[3] * line.z2);
    }
    return check;
}

// Each byte enters as unsigned, so characters above 127 add 128 to 255 and not a negative value.
// Upper-casing first gives names that differ only in case the same check.
float track_name_check(std::string_view map_track_name)
{
    std::uint64_t check = chosen::track_name_check_seed;
    for (char c : upper_case(file_name_of_path(map_track_name)))
        check = (check * chosen::track_name_check_multiplier + static_cast<unsigned char>(c)) %
                chosen::track_name_check_modulus;
    return static_cast<float>(check);
}

std::filesystem::path track_map_path(const std::filesystem::path& program_folder, std::string_view map_track_name)
{
    return ProgramFolders(program_folder).tracks() / (file_name_of_path(map_track_name) + ".dat");
}

}  // namespace lapscope
