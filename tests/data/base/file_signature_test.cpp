/*
 * Tests the two file signatures and the table that names files by them. text_file_signature signs
 * a text file by its lines, ignoring case, blanks at the line ends, comments, empty lines, the
 * SemiAuto line and the kind of line end. binary_file_signature signs the bytes, skipping a
 * leading CHECKSUM line, and gives twelve digits, three for each of four sums. known_file_name
 * maps a signature to a file name, or to unknown.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/file_signature.h"
#include "lapscope/data/base/known_files.h"
#include "support/temp_folder.h"
#include "tools/telemetry_writer/demo_vehicle_files.h"

namespace lapscope {
namespace {

// The car file whose text signature every variant below must match.
const std::string car_lines = "[GENERAL]\r\n"
                              "Mass=1150.0 // kg\r\n"
                              "SemiAuto=0\r\n"
                              "RevLimit=8800\r\n";

TEST(LineSignature, IgnoresWhatDoesNotChangeTheCar)
{
    TempFolder folder;
    const auto base = text_file_signature(folder.write("base.hdv", car_lines));
    const struct {
        const char* what;
        std::string text;
    } variants[] = {
        {"letter case", "[general]\r\nMASS=1150.0 // KG\r\nsemiauto=0\r\nrevlimit=8800\r\n"},
        {"blanks at the line ends", "  [GENERAL]   \r\nMass=1150.0 // kg\r\nSemiAuto=0\r\n RevLimit=8800 \r\n"},
        {"comment text", "[GENERAL] // chassis\r\nMass=1150.0 // weight in kg\r\nSemiAuto=0\r\nRevLimit=8800\r\n"},
        {"empty and comment lines",
         "\r\n[GENERAL]\r\n\r\n// notes\r\nMass=1150.0\r\nSemiAuto=0\r\n\r\nRevLimit=8800\r\n"},
        {"the semiauto setting", "[GENERAL]\r\nMass=1150.0\r\nSemiAuto=1\r\nRevLimit=8800\r\n"},
        {"no semiauto line", "[GENERAL]\r\nMass=1150.0\r\nRevLimit=8800\r\n"},
        {"a line starting with a control character", "[GENERAL]\r\nMass=1150.0\r\n\tRules=1\r\nRevLimit=8800"},
        {"carriage return line ends", "[GENERAL]\rMass=1150.0\rSemiAuto=0\rRevLimit=8800\r"},
        {"line feed line ends", "[GENERAL]\nMass=1150.0\nSemiAuto=0\nRevLimit=8800\n"},
    };
    for (const auto& variant : variants)
        EXPECT_EQ(text_file_signature(folder.write("variant.hdv", variant.text)), base) << variant.what;

    // Only a change to what a line says, here a mass that is half a kilogram higher, changes the
    // signature.
    const auto changed = "[GENERAL]\r\nMass=1150.5\r\nSemiAuto=0\r\nRevLimit=8800\r\n";
    EXPECT_NE(text_file_signature(folder.write("changed.hdv", changed)), base);
}

TEST(ByteSignature, IsTwelveDigitsInGroupsOfAtMost255)
{
    TempFolder folder;
    const auto signature = binary_file_signature(folder.write("any.bin", std::string(1000, '\xff') + "tail"));
    ASSERT_EQ(signature.size(), 12u);
    // Each of the four groups is a sum taken modulo 256, so none can exceed 255.
    for (std::size_t group = 0; group < 12; group += 3) {
        const auto value = std::stoi(signature.substr(group, 3));
        EXPECT_LE(value, 255) << signature;
    }
}

TEST(ByteSignature, SumsTheLastBlockWithZerosPastTheEnd)
{
    // One byte: the block holds it and 255 zeros, each added exclusive-or its key byte.
    const auto& key = chosen::signature_key;
    // The single byte fills one 256-byte block, and each sum takes 64 of its bytes, each
    // exclusive-or that sum's key byte. A padding zero therefore adds the key byte itself, which
    // makes the first sum 'A' XOR key[0] plus 63 times key[0].
    unsigned sums[4] = {('A' ^ key[0]) + 63u * key[0], 64u * key[1], 64u * key[2], 64u * key[3]};
    // Each sum is then exclusive-or'd with the one before it, in order, and printed modulo 256 as
    // three digits.
    sums[1] ^= sums[0];
    sums[2] ^= sums[1];
    sums[3] ^= sums[2];
    char expected[16];
    std::snprintf(expected, sizeof expected, "%03u%03u%03u%03u", sums[0] % 256, sums[1] % 256, sums[2] % 256,
                  sums[3] % 256);

    TempFolder folder;
    EXPECT_EQ(binary_file_signature(folder.write("a.bin", "A")), expected);
    EXPECT_EQ(binary_signature("A"), expected);
    EXPECT_EQ(binary_signature(""), "000000000000");
}

TEST(ByteSignature, SkipsTheChecksumLine)
{
    TempFolder folder;
    const std::string body = "VERSION=2.0\r\n" + std::string(600, 'x') + "\r\n";
    const auto unsealed = binary_file_signature(folder.write("body.lap", body));
    EXPECT_EQ(binary_signature(body), unsealed);

    // A leading CHECKSUM line is skipped, so a sealed file signs the same as its body, and a file
    // holding only that line signs like an empty one.
    EXPECT_EQ(binary_file_signature(folder.write("sealed.lap", "CHECKSUM=" + unsealed + "\r\n" + body)), unsealed);
    EXPECT_EQ(binary_file_signature(folder.write("empty.lap", "CHECKSUM=123\r\n")), binary_signature(""));
    // Only "CHECK" in capitals marks the line; anything else is signed whole.
    EXPECT_NE(binary_file_signature(folder.write("lower.lap", "checksum=" + unsealed + "\r\n" + body)), unsealed);
    // Without a line feed in the first block there is no line to skip.
    const auto long_line = "CHECK" + std::string(300, '0') + "\n" + body;
    const auto signed_whole = binary_file_signature(folder.write("long.lap", long_line));
    EXPECT_EQ(signed_whole, binary_signature(long_line));
    EXPECT_NE(signed_whole, unsealed);
}

TEST(KnownFiles, NameTheDemoVehicleFiles)
{
    TempFolder folder;
    const auto demo = demo_vehicle_files();
    // The demo files are listed by their byte signatures, and the car is also listed by its text
    // signature.
    EXPECT_EQ(known_file_name(binary_file_signature(folder.write("car.hdv", demo.car))), "Vantor GT2 Kestrel");
    EXPECT_EQ(known_file_name(text_file_signature(folder.write("car.hdv", demo.car))), "Vantor GT2 Kestrel");
    EXPECT_EQ(known_file_name(binary_file_signature(folder.write("physics.ini", demo.physics))), "vantor_physics.ini");
    EXPECT_EQ(known_file_name(binary_file_signature(folder.write("tyre.tbc", demo.tyre))), "kestrel_medium.tbc");

    // The same car saved with upper-case keys and bare line feeds is known by its lines only.
    std::string resaved;
    for (const char c : demo.car)
        if (c != '\r')
            resaved += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto file = folder.write("resaved.hdv", resaved);
    // Resaving changes the bytes, so the byte signature no longer matches, but the lines still
    // read the same.
    EXPECT_EQ(known_file_name(binary_file_signature(file)), "unknown");
    EXPECT_EQ(known_file_name(text_file_signature(file)), "Vantor GT2 Kestrel");
}

TEST(KnownFiles, UnlistedSignatureIsUnknown)
{
    EXPECT_EQ(known_file_name("000000000000"), "unknown");
    EXPECT_EQ(known_file_name(""), "unknown");
}

}  // namespace
}  // namespace lapscope
