#pragma once

// Writes telemetry files the way the simulator records them (layout in
// lapscope/data/telemetry_format.h), with this implementation's scrambler key and weights, so
// tests, benchmarks and the demo can make any outing, well-formed or damaged.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lapscope/data/telemetry/telemetry_format.h"

namespace lapscope {

struct TelemetryHeader {
    float version = 0.05f;
    std::string driver;
    std::string track_file;             // the track's file name, e.g. "Marsden Park.gdb"
    std::vector<std::string> channels;  // as recorded, units in brackets allowed
    int32_t tyre_checksum = 0;
    // Plain bytes of the four embedded simulator files.
    std::string vehicle_file;
    std::string setup_file;
    std::string physics_file;
    std::string tyre_file;
};

// One conditions record: the driving aids and the weather in the simulator's units.
struct TelemetryConditions {
    uint8_t aids1 = 0;
    uint8_t aids2 = 0;
    uint8_t aids3 = 0;
    float rain = 0;            // 0 .. 1
    float track_dampness = 0;  // 0 .. 1
    float air_temp_kelvin = 293;
    float track_temp_kelvin = 298;
};

class TelemetryWriter {
public:
    // Writes the header, the channel records and the four embedded files.
    explicit TelemetryWriter(const TelemetryHeader& header);

    // One sample: a value per channel in channel order; the last channel is written as its
    // byte (nearest whole number, held within 0 .. 255) followed by three zero bytes.
    void sample(std::span<const float> values);
    // Line crossings, masked with this file's timing key. `sector` is 1 or 2.
    void sector_mark(int sector, float time);
    void lap_mark(float time);
    void conditions(const TelemetryConditions& conditions);
    // Bytes as they are: unknown record types, damage.
    void raw_bytes(std::string_view bytes);

    // The key that masks this file's times: the running sum over its embedded files.
    int32_t timing_key() const { return timing_key_; }
    int channel_count() const { return channel_count_; }
    const std::string& bytes() const { return bytes_; }
    // Writes the file through a temporary file beside it, so a failure leaves no half file.
    // Throws std::runtime_error when it cannot be written.
    void save(const std::filesystem::path& path) const;

private:
    void put_byte(uint8_t byte);
    void put_long(int32_t value);
    void put_single(float value);
    void put_zero_terminated(std::string_view text);
    void put_embedded_file(std::string_view plain, EmbeddedFileScrambler& scrambler);
    void put_mark(TelemetryRecord type, float time);

    std::string bytes_;
    int channel_count_ = 0;
    int32_t timing_key_ = 0;
};

// Writes `bytes` to `path` through a temporary file beside it (tests use it for cut files).
void save_file_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace lapscope
