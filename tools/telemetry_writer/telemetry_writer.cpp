/*
 * Builds a telemetry file in memory, appending every record to bytes_ in call order. The
 * constructor writes the whole header, then the four scrambled embedded files, and takes the
 * timing key from that same scrambler, so every sector or lap mark written later uses the key read
 * after those files. save and save_file_bytes pass the finished bytes to replace_file.
 */
#include "tools/telemetry_writer/telemetry_writer.h"

#include <bit>
#include <stdexcept>

#include "lapscope/data/base/replace_file.h"
#include "lapscope/data/base/stored_byte.h"

namespace lapscope {

TelemetryWriter::TelemetryWriter(const TelemetryHeader& header)
    : channel_count_(static_cast<int>(header.channels.size()))
{
    put_single(header.version);
    put_zero_terminated(header.driver);
    put_zero_terminated(header.track_file);
    put_long(channel_count_);
    // Each channel name is preceded by one zero byte and closed by another, so a channel "Speed"
    // takes seven bytes.
    for (const std::string& name : header.channels) {
        put_byte(0);  // a byte the reader passes over
        put_zero_terminated(name);
    }
    put_long(header.tyre_checksum);
    // One scrambler runs across all four files in this fixed order; put_embedded_file calls
    // begin_file at each file's start, and the checksum is read only after the last one.
    EmbeddedFileScrambler scrambler;
    for (const std::string* file : {&header.vehicle_file, &header.setup_file, &header.physics_file, &header.tyre_file})
        put_embedded_file(*file, scrambler);
    timing_key_ = scrambler.checksum();
}

void TelemetryWriter::sample(std::span<const float> values)
{
    if (static_cast<int>(values.size()) != channel_count_)
        throw std::invalid_argument("a sample needs one value per channel");
    put_byte(static_cast<uint8_t>(TelemetryRecord::sample));
    if (values.empty())
        return;
    // All values but the last go out as four-byte singles; the last becomes one stored byte padded
    // by three zeros, so every field stays four bytes wide.
    for (float value : values.first(values.size() - 1))
        put_single(value);
    put_byte(static_cast<uint8_t>(stored_byte(values.back())));
    bytes_.append(3, '\0');
}

void TelemetryWriter::sector_mark(int sector, float time)
{
    // Only the first two sectors get marks; the crossing that ends a lap is written with lap_mark
    // instead.
    if (sector != 1 && sector != 2)
        throw std::invalid_argument("sector marks are 1 or 2");
    put_mark(sector == 1 ? TelemetryRecord::sector1_mark : TelemetryRecord::sector2_mark, time);
}

void TelemetryWriter::lap_mark(float time)
{
    put_mark(TelemetryRecord::lap_mark, time);
}

void TelemetryWriter::conditions(const TelemetryConditions& conditions)
{
    put_byte(static_cast<uint8_t>(TelemetryRecord::conditions));
    put_byte(conditions.aids1);
    put_byte(conditions.aids2);
    put_byte(conditions.aids3);
    // A zero pad after the aid bytes and a zero single after dampness fill fields this writer
    // never sets, making the record 25 bytes: type, four bytes, five singles.
    put_byte(0);
    put_single(conditions.rain);
    put_single(conditions.track_dampness);
    put_single(0);
    put_single(conditions.air_temp_kelvin);
    put_single(conditions.track_temp_kelvin);
}

void TelemetryWriter::raw_bytes(std::string_view bytes)
{
    bytes_.append(bytes);
}

void TelemetryWriter::save(const std::filesystem::path& path) const
{
    save_file_bytes(path, bytes_);
}

void TelemetryWriter::put_byte(uint8_t byte)
{
    bytes_.push_back(static_cast<char>(byte));
}

void TelemetryWriter::put_long(int32_t value)
{
    // Least significant byte first: 0x01020304 becomes 04 03 02 01; bit_cast keeps a negative
    // value's bits without sign arithmetic.
    const auto bits = std::bit_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        put_byte(static_cast<uint8_t>(bits >> shift));
}

void TelemetryWriter::put_single(float value)
{
    put_long(std::bit_cast<int32_t>(value));
}

void TelemetryWriter::put_zero_terminated(std::string_view text)
{
    bytes_.append(text);
    put_byte(0);
}

void TelemetryWriter::put_embedded_file(std::string_view plain, EmbeddedFileScrambler& scrambler)
{
    put_long(static_cast<int32_t>(plain.size()));
    scrambler.begin_file();
    for (char c : plain)
        put_byte(scrambler.scramble(static_cast<uint8_t>(c)));
}

void TelemetryWriter::put_mark(TelemetryRecord type, float time)
{
    put_byte(static_cast<uint8_t>(type));
    put_single(unmask_timing_value(time, timing_key_));  // masking is its own inverse
}

void save_file_bytes(const std::filesystem::path& path, std::string_view bytes)
{
    // replace_file returns a failure text or nothing; a failure becomes an exception that names
    // the path.
    if (const auto failure = replace_file(path, bytes))
        throw std::runtime_error("cannot write " + path.string() + ": " + *failure);
}

}  // namespace lapscope
