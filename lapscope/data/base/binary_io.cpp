/*
 * Implements the little-endian value forms. Every read goes through read_byte or read_four_bytes,
 * which throw FileFormatError on a short read. Writers build each byte by shifting, so the file's
 * byte order never depends on the host's.
 */
#include "lapscope/data/base/binary_io.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <cstddef>
#include <stdexcept>

#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/value_helpers.h"

namespace lapscope {

namespace {

std::array<char, 4> read_four_bytes(std::istream& in)
{
    std::array<char, 4> bytes{};
    if (!in.read(bytes.data(), bytes.size()))
        throw FileFormatError("file ends inside a 4-byte value");
    return bytes;
}

void write_little_endian(std::ostream& out, uint32_t bits)
{
    // The least significant byte goes first: 0x01020304 is written as 04 03 02 01.
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
                           static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24 & 0xFF)};
    out.write(bytes, sizeof bytes);
}

}  // namespace

uint8_t read_byte(std::istream& in)
{
    char byte = 0;
    if (!in.get(byte))
        throw FileFormatError("file ends where a byte was expected");
    return static_cast<uint8_t>(byte);
}

int32_t read_long(std::istream& in)
{
    return static_cast<int32_t>(little_endian_bits(read_four_bytes(in).data()));
}

float read_single(std::istream& in)
{
    return single_in(read_four_bytes(in).data());
}

void read_singles(std::istream& in, std::span<float> values)
{
    // The file's bytes land in place; each value is then read from its own bytes.
    const std::span<std::byte> bytes = std::as_writable_bytes(values);
    // The raw bytes are read straight into the float storage. single_in then rebuilds each value
    // from its own four bytes, so the result is correct on a host of either byte order.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw FileFormatError("file ends inside a 4-byte value");
    for (float& value : values)
        value = single_in(reinterpret_cast<const char*>(&value));
}

ZeroTerminatedText read_zero_terminated_string(std::istream& in, Pump& pump)
{
    ZeroTerminatedText read;
    for (;;) {
        uint8_t byte = read_byte(in);
        // Pumping happens after every byte read, including the closing zero.
        pump.pump_messages();
        if (byte == 0)
            return read;
        // Bytes past the limit are still consumed, so the stream ends up just after the zero
        // whatever the text's length.
        if (read.text.size() < chosen::max_outside_text_bytes)
            read.text += static_cast<char>(byte);
        else
            ++read.dropped_bytes;
    }
}

std::string read_counted_string(std::istream& in)
{
    int32_t length = read_long(in);
    // Negative lengths pass this check and give an empty text, with no bytes read.
    if (length > max_counted_string_length)
        throw FileFormatError("header string too long (" + std::to_string(length) + " characters)");
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    if (!in.read(text.data(), length))
        throw FileFormatError("file ends inside a counted text");
    return text;
}

bool at_end_of_file(std::istream& in)
{
    return in.peek() == std::istream::traits_type::eof();
}

void write_counted_string(std::ostream& out, const std::string& text)
{
    if (text.size() > size_t{std::numeric_limits<int32_t>::max()})
        throw std::out_of_range("text too long for a counted text");
    // Passing the size through a double is exact, since it was checked to fit in 32 bits.
    write_long(out, double(text.size()));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void write_long(std::ostream& out, double number)
{
    // Halves go to the even neighbour: 2.5 is written as 2 and 3.5 as 4.
    double whole = round_half_even(number);
    // The negated test also fails for NaN, so NaN throws.
    if (!(whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()))
        throw std::out_of_range("number does not fit a 32-bit integer");
    // Casting through int32_t gives two's complement bits: -1 is written as 0xFFFFFFFF.
    write_little_endian(out, static_cast<uint32_t>(static_cast<int32_t>(whole)));
}

void write_single(std::ostream& out, double number)
{
    // Infinities and NaN pass this test and are written as they are; only finite numbers beyond
    // the range of a float throw.
    if (std::isfinite(number) && std::fabs(number) > double(std::numeric_limits<float>::max()))
        throw std::out_of_range("number does not fit a single");
    write_little_endian(out, std::bit_cast<uint32_t>(static_cast<float>(number)));
}

}  // namespace lapscope
