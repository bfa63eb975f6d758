#pragma once

// Pieces of the telemetry file (telemetry.spt) that its writer and its reader share: record
// types, limits, the scrambler of the embedded simulator files with its running sum, and the
// masking of lap and sector times with that sum.
//
// Layout, little-endian, no padding: version (single); driver name and track file name (texts
// ending in a zero byte); channel count N (long); N channel records (an unused byte and a name
// ending in a zero byte); tyre checksum (long); four embedded files, each a long byte count and
// the scrambled bytes (vehicle .hdv, setup .svm, physics .ini, tyre .tbc); then records, each a
// type byte and its payload, until the data ends.

#include <bit>
#include <cstdint>
#include <cstring>

namespace lapscope {

enum class TelemetryRecord : uint8_t {
    // Channels 1 .. N-1 as singles; channel N as 4 bytes of which the first is its value.
    sample = 0,
    // One masked single: the time of the line crossing.
    sector1_mark = 1,
    sector2_mark = 2,
    lap_mark = 3,
    // Bytes aids1, aids2, aids3 and a spare; singles rain, track dampness and a spare; singles
    // air and track temperature in kelvin.
    conditions = 4,
};

// The single stored in a record's four bytes at `bytes`.
inline float single_at(const uint8_t* bytes)
{
    uint32_t bits;
    std::memcpy(&bits, bytes, sizeof bits);
    return std::bit_cast<float>(bits);
}

// Payload bytes after the type byte.
constexpr int sample_record_bytes(int channel_count)
{
    return 4 * channel_count;
}
constexpr int timing_mark_record_bytes = 4;
constexpr int conditions_record_bytes = 24;

// Files whose version, widened to double, is below this are skipped.
constexpr double oldest_telemetry_version = 0.04;
// With the 31 columns the reader appends, the file's channels fill the 100 channel names.
constexpr int max_telemetry_file_channels = 69;

// The fewest bytes that can follow a channel count of `channels`: each channel record's unused
// byte and an empty name's zero byte, the tyre checksum and the four embedded files' counts.
constexpr int64_t least_bytes_after_channel_count(int64_t channels)
{
    return 2 * channels + 4 + 4 * 4;
}

// Scrambles or unscrambles (the same operation) the bytes of the four embedded files, in the
// order they are stored, and keeps the running sum over their plain bytes that becomes the
// timing key. The byte numbering restarts with every file; the sum runs on across all four
// and wraps at 32 bits.
class EmbeddedFileScrambler {
public:
    void begin_file() { position_ = 0; }
    uint8_t unscramble(uint8_t stored);
    uint8_t scramble(uint8_t plain);
    int32_t checksum() const { return static_cast<int32_t>(sum_); }

private:
    uint8_t key_byte();
    void add_to_sum(uint8_t plain);

    uint32_t position_ = 0;  // byte number within the current file, from 1
    uint32_t sum_ = 0;
};

// Masks and unmasks a lap or sector time: the single whose bits are the bits of `value`
// exclusive-or the bits of `key`.
float unmask_timing_value(float value, int32_t key);

}  // namespace lapscope
