/*
 * Checks the telemetry writer against a byte string built by hand, field by field, then checks
 * that the demo track closes on itself and that the demo outing comes out identical on every call.
 */
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/telemetry/telemetry_format.h"
#include "tools/telemetry_writer/demo_outing.h"
#include "tools/telemetry_writer/demo_track.h"
#include "tools/telemetry_writer/telemetry_writer.h"

namespace lapscope {
namespace {

// Writes the low 32 bits least significant byte first: 0x35 becomes the bytes 35 00 00 00.
std::string le32(uint32_t bits)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(bits >> (8 * i));
    return bytes;
}
std::string single(float value)
{
    return le32(std::bit_cast<uint32_t>(value));
}

// The bytes laid out field by field, independently of the reader.
TEST(TelemetryWriter, WritesTheSimulatorsLayoutByteForByte)
{
    TelemetryHeader header;
    header.version = 0.05f;
    header.driver = "Jo";
    header.track_file = "T.gdb";
    header.channels = {"Elapsed Time (s)", "Legality"};
    header.tyre_checksum = -2;
    header.vehicle_file = "ab";
    header.setup_file = "";
    header.physics_file = "c";
    header.tyre_file = "";
    TelemetryWriter writer(header);
    // The second channel's 0x35 is written as a 32-bit integer, not as float bits, as the expected
    // bytes below show.
    writer.sample(std::vector<float>{1.5f, 0x35});
    writer.lap_mark(83.25f);
    writer.conditions({.aids1 = 1,
                       .aids2 = 2,
                       .aids3 = 3,
                       .rain = 0.5f,
                       .track_dampness = 0.25f,
                       .air_temp_kelvin = 290,
                       .track_temp_kelvin = 300});

    const auto& key = chosen::embedded_file_key;
    // The sum runs over the embedded names' characters in order across files: 'a' and 'c' take the
    // odd weight, 'b' the even one, and the lap time below is XORed with it.
    const uint32_t sum = 'a' * chosen::embedded_sum_odd_weight + 'b' * chosen::embedded_sum_even_weight +
                         'c' * chosen::embedded_sum_odd_weight;
    EXPECT_EQ(writer.timing_key(), static_cast<int32_t>(sum));

    std::string expected = single(0.05f) + "Jo" + '\0' + "T.gdb" + '\0' + le32(2);
    expected += std::string(1, '\0') + "Elapsed Time (s)" + '\0' + std::string(1, '\0') + "Legality" + '\0';
    expected += le32(static_cast<uint32_t>(-2));
    // Each embedded name is its length, then its bytes XORed with the key; the key index starts at
    // 0 again for every name, and an empty name is just a zero length.
    expected += le32(2) + static_cast<char>('a' ^ key[0]) + static_cast<char>('b' ^ key[1]);
    expected += le32(0);
    expected += le32(1) + static_cast<char>('c' ^ key[0]);
    expected += le32(0);
    expected += std::string(1, '\0') + single(1.5f) + std::string("\x35\0\0\0", 4);
    expected += std::string(1, '\3') + le32(std::bit_cast<uint32_t>(83.25f) ^ sum);
    expected += std::string("\4\1\2\3\0", 5) + single(0.5f) + single(0.25f) + single(0) + single(290) + single(300);
    EXPECT_EQ(writer.bytes(), expected);
}

TEST(DemoOuting, DrivesFlyingLapsOnAClosedTrackAndIsTheSameEveryTime)
{
    const DemoTrack track;
    const TrackPoint start = track.at(0);
    // A point just short of the full length must land on the start, within 0.05.
    const TrackPoint end = track.at(track.length() - 0.01);
    EXPECT_NEAR(start.x, end.x, 0.05);
    EXPECT_NEAR(start.z, end.z, 0.05);

    DemoOutingOptions options;
    options.flying_laps = 2;
    const std::string outing = make_demo_outing(options);
    EXPECT_EQ(outing, make_demo_outing(options));
    EXPECT_EQ(demo_channel_names().back(), "Gear And Wheel Legality");
}

}  // namespace
}  // namespace lapscope
