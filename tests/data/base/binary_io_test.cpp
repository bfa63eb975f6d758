/*
 * Tests the little-endian binary writers and readers and the character-shift scrambler. The
 * writers are checked against exact byte strings and against values their forms cannot hold. The
 * readers are checked against what the writers produced, against short or unreadable streams,
 * which must raise FileFormatError, and against the limits on counted and zero-terminated text. A
 * RecordingMainWindow is passed as the Pump that zero-terminated reading calls per byte, and its
 * messages show nothing was reported.
 */
#include "lapscope/data/base/binary_io.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "lapscope/data/lap_files/char_shift_scrambler.h"
#include "support/recording_main_window.h"

namespace lapscope {
namespace {

using Bytes = std::vector<unsigned char>;

// Copies what was written into a Bytes list so it can be compared byte by byte.
Bytes bytes_of(const std::ostringstream& out)
{
    std::string text = out.str();
    return Bytes(text.begin(), text.end());
}

std::istringstream stream_of(const Bytes& bytes)
{
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

// The four-byte length need not match the body, so tests can feed lengths the reader must refuse.
Bytes counted(int32_t length, std::string body)
{
    std::ostringstream out;
    write_long(out, length);
    out << body;
    return bytes_of(out);
}

TEST(BinaryWrite, WritesLittleEndianValueForms)
{
    struct Case {
        const char* what;
        void (*write)(std::ostream&);
        Bytes bytes;
    };
    // Doubles are rounded half to even before being stored as four-byte integers, so 2.5 gives 2,
    // 3.5 gives 4 and -2.5 gives -2, stored in two's complement as FE FF FF FF. A counted string
    // is its four-byte length followed by its bytes, with no terminator.
    const Case cases[] = {
        {"empty text", [](std::ostream& o) { write_counted_string(o, ""); }, {0, 0, 0, 0}},
        {"abc", [](std::ostream& o) { write_counted_string(o, "abc"); }, {3, 0, 0, 0, 0x61, 0x62, 0x63}},
        {"7", [](std::ostream& o) { write_long(o, 7); }, {7, 0, 0, 0}},
        {"-1", [](std::ostream& o) { write_long(o, -1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"2.5 to even", [](std::ostream& o) { write_long(o, 2.5); }, {2, 0, 0, 0}},
        {"3.5 to even", [](std::ostream& o) { write_long(o, 3.5); }, {4, 0, 0, 0}},
        {"-2.5 to even", [](std::ostream& o) { write_long(o, -2.5); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"0x12345678", [](std::ostream& o) { write_long(o, 0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
        {"single -1", [](std::ostream& o) { write_single(o, -1.0); }, {0x00, 0x00, 0x80, 0xBF}},
        {"single 1", [](std::ostream& o) { write_single(o, 1.0); }, {0x00, 0x00, 0x80, 0x3F}},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        c.write(out);
        EXPECT_EQ(bytes_of(out), c.bytes) << c.what;
    }
}

TEST(BinaryWrite, RefusesNumbersTheFormsCannotHold)
{
    std::ostringstream out;
    EXPECT_THROW(write_long(out, 2147483647.5), std::out_of_range);  // rounds to 2^31
    EXPECT_THROW(write_long(out, -2147483649.0), std::out_of_range);
    EXPECT_THROW(write_long(out, std::nan("")), std::out_of_range);
    EXPECT_THROW(write_single(out, 1e39), std::out_of_range);
    // None of the refused values wrote a single byte.
    EXPECT_TRUE(out.str().empty());
    // The edges that do fit: -2^31 gives 00 00 00 80, and infinity is accepted as a single, unlike
    // 1e39, which is finite but beyond the float range.
    write_long(out, -2147483648.0);
    write_single(out, std::numeric_limits<double>::infinity());
    EXPECT_EQ(bytes_of(out), (Bytes{0, 0, 0, 0x80, 0, 0, 0x80, 0x7F}));
}

TEST(BinaryRead, ReadsWhatTheWritersWrote)
{
    std::ostringstream out;
    write_long(out, -123456);
    write_single(out, 0.1);
    write_counted_string(out, "\xE4 text");
    out.write("name\0", 5);
    RecordingMainWindow window;

    std::istringstream in(out.str());
    EXPECT_EQ(read_long(in), -123456);
    // 0.1 goes through a four-byte single, so it reads back as the float 0.1f rather than the
    // double.
    EXPECT_EQ(read_single(in), 0.1f);
    EXPECT_EQ(read_counted_string(in), "\xE4 text");
    EXPECT_FALSE(at_end_of_file(in));
    // The zero-terminated read consumes the terminator as well, which leaves the stream at its
    // end.
    EXPECT_EQ(read_zero_terminated_string(in, window).text, "name");
    EXPECT_TRUE(at_end_of_file(in));
    EXPECT_TRUE(window.messages.empty());
}

TEST(BinaryRead, ZeroTerminatedTextStopsAfterTheZeroAndPumpsPerByte)
{
    RecordingMainWindow window;
    auto in = stream_of({0x61, 0x62, 0x00, 0x63});
    EXPECT_EQ(read_zero_terminated_string(in, window).text, "ab");
    EXPECT_EQ(read_byte(in), 0x63);
    // One pump for each byte read, the zero included: a, b and the terminator make 3, and the byte
    // after the zero is left unread.
    EXPECT_EQ(window.pump_count, 3);
}

TEST(BinaryRead, ZeroTerminatedTextKeepsItsFirst255BytesAndReadsToTheZero)
{
    for (const std::size_t length : {std::size_t{255}, std::size_t{256}, std::size_t{100000}}) {
        SCOPED_TRACE(length);
        RecordingMainWindow window;
        std::string bytes(length, 'n');
        bytes[0] = 'A';
        std::istringstream in(bytes + std::string(1, '\0') + "next");

        const ZeroTerminatedText read = read_zero_terminated_string(in, window);

        // Only 255 bytes are kept whatever the length; the rest up to the zero is counted in
        // dropped_bytes and consumed, so the next byte read is the first one after the zero.
        EXPECT_EQ(read.text, "A" + std::string(254, 'n'));
        EXPECT_EQ(read.dropped_bytes, length - 255);
        EXPECT_EQ(read_byte(in), 'n');
    }
}

TEST(BinaryRead, CountedTextOfZeroOrLessIsEmpty)
{
    // Lengths of 0 and of -1 both give empty text and consume only their four length bytes.
    auto in = stream_of({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x41});
    EXPECT_EQ(read_counted_string(in), "");
    EXPECT_EQ(read_counted_string(in), "");
    EXPECT_EQ(read_byte(in), 0x41);  // a negative length reads nothing more
}

TEST(BinaryRead, CountedTextOf500IsRead)
{
    auto in = stream_of(counted(500, std::string(500, 'x')));
    EXPECT_EQ(read_counted_string(in), std::string(500, 'x'));
}

TEST(BinaryRead, CountedTextOver500IsRefusedWithItsLength)
{
    // 500 characters is the longest counted text accepted; 501 throws with the length in the
    // message after only the length has been read.
    auto in = stream_of(counted(501, std::string(501, 'x')));
    try {
        read_counted_string(in);
        ADD_FAILURE() << "a counted text of 501 characters was read";
    } catch (const FileFormatError& error) {
        EXPECT_STREQ(error.what(), "header string too long (501 characters)");
    }
    EXPECT_EQ(read_byte(in), 'x');  // the text itself was not read
}

TEST(BinaryRead, EndOfFileInsideAValueIsAFormatError)
{
    RecordingMainWindow window;
    struct Case {
        const char* what;
        Bytes bytes;
        void (*read)(std::istream&, Pump&);
    };
    // Each stream ends inside its value: three of a long's four bytes, one of a single's, half a
    // counted length, two of five body bytes, or text with no zero.
    const Case cases[] = {
        {"byte", {}, [](std::istream& i, Pump&) { read_byte(i); }},
        {"long", {1, 2, 3}, [](std::istream& i, Pump&) { read_long(i); }},
        {"single", {1}, [](std::istream& i, Pump&) { read_single(i); }},
        {"counted length", {5, 0}, [](std::istream& i, Pump&) { read_counted_string(i); }},
        {"counted body", {5, 0, 0, 0, 'a', 'b'}, [](std::istream& i, Pump&) { read_counted_string(i); }},
        {"zero-terminated", {'a', 'b'}, [](std::istream& i, Pump& w) { read_zero_terminated_string(i, w); }},
    };
    for (const Case& c : cases) {
        auto in = stream_of(c.bytes);
        EXPECT_THROW(c.read(in, window), FileFormatError) << c.what;
    }
    // Running out of data raises the error without reporting anything through the window.
    EXPECT_TRUE(window.messages.empty());
}

TEST(BinaryRead, UnreadableStreamIsAFormatError)
{
    std::ifstream missing("/nonexistent/telemetry.spt", std::ios::binary);
    EXPECT_THROW(read_long(missing), FileFormatError);
    // A stream that failed to open also counts as being at end of file.
    EXPECT_TRUE(at_end_of_file(missing));
}

TEST(Scrambler, ShiftsWrapWithinOneTo255)
{
    EXPECT_EQ(scramble_text("\xFE"
                            "d",
                            3),
              "\x02g");  // 254 + 3 - 255 = 2, 100 -> 103
    EXPECT_EQ(unscramble_text("\x02g", 3), "\xFE"
                                           "d");
    EXPECT_EQ(scramble_text("", 3), "");
}

TEST(Scrambler, UnscrambleUndoesScrambleForEveryCodeAndShift)
{
    std::string all_codes;
    for (int code = 1; code <= 255; ++code)
        all_codes += static_cast<char>(code);
    for (int shift = 1; shift <= 255; ++shift) {
        std::string scrambled = scramble_text(all_codes, static_cast<uint8_t>(shift));
        ASSERT_EQ(scrambled.size(), all_codes.size());
        // Every code from 1 to 255 under every shift keeps the text's length, gives no zero byte
        // and unscrambles back exactly.
        EXPECT_EQ(scrambled.find('\0'), std::string::npos) << shift;
        EXPECT_EQ(unscramble_text(scrambled, static_cast<uint8_t>(shift)), all_codes) << shift;
    }
}

TEST(Scrambler, CodeZeroComesBackAs255)
{
    // A zero byte scrambles to the shift itself and unscrambles to 255, so zero does not survive
    // the round trip.
    for (int shift = 1; shift <= 255; ++shift) {
        std::string scrambled = scramble_text(std::string(1, '\0'), static_cast<uint8_t>(shift));
        EXPECT_EQ(static_cast<unsigned char>(scrambled[0]), shift);
        EXPECT_EQ(unscramble_text(scrambled, static_cast<uint8_t>(shift)), "\xFF");
    }
}

}  // namespace
}  // namespace lapscope
