#pragma once

// The value forms of the binary files (telemetry file, lap file), read and written at the
// current position of a binary stream, little-endian:
//   long          4 bytes, signed 32-bit two's complement
//   single        4 bytes, IEEE 754 single precision
//   counted text  a long L, then L bytes (at most max_counted_string_length)
//   zero-terminated text  the bytes, then a byte 0 (kept up to chosen::max_outside_text_bytes)
// Texts are Windows-1252 bytes kept as they are.
//
// Readers throw FileFormatError when the stream ends inside a value or is not readable, and
// never return a partial value; the stream's position is then unspecified. Writers write and
// leave failures in the stream's state: check it before keeping the file.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <span>
#include <string>

#include "lapscope/data/base/file_format_error.h"
#include "lapscope/data/host/pump.h"

namespace lapscope {

constexpr int32_t max_counted_string_length = 500;

uint8_t read_byte(std::istream& in);
int32_t read_long(std::istream& in);
float read_single(std::istream& in);
// As many singles as `values` holds, read in one piece.
void read_singles(std::istream& in, std::span<float> values);
// The bits of the four bytes starting at `bytes`, and the single they hold, for bytes already
// in memory.
inline uint32_t little_endian_bits(const char* bytes)
{
    const auto byte = [&](int i) { return uint32_t{static_cast<unsigned char>(bytes[i])}; };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}
inline float single_in(const char* bytes)
{
    return std::bit_cast<float>(little_endian_bits(bytes));
}
// A zero-terminated text as read: its first chosen::max_outside_text_bytes bytes, and how many
// bytes after them up to the zero were read and dropped.
struct ZeroTerminatedText {
    std::string text;
    std::size_t dropped_bytes = 0;
};

// Pumps the window's messages after every byte, so long header texts keep the window alive.
ZeroTerminatedText read_zero_terminated_string(std::istream& in, Pump& pump);
// A length of 0 or less gives an empty text. A length over max_counted_string_length marks a
// damaged or foreign file: FileFormatError, naming the length, and nothing more is read. The
// caller tells the user, with the file's name.
std::string read_counted_string(std::istream& in);
// True when no byte is left to read (also for a stream that cannot be read).
bool at_end_of_file(std::istream& in);

// The length, then the bytes; texts over max_counted_string_length are written as they are.
void write_counted_string(std::ostream& out, const std::string& text);
// Rounded to a whole number, halves to even. Throws std::out_of_range for a number that is no
// 32-bit integer after rounding (or NaN).
void write_long(std::ostream& out, double number);
// Throws std::out_of_range for a finite number beyond the range of a single.
void write_single(std::ostream& out, double number);

}  // namespace lapscope
