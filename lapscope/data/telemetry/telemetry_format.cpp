/*
 * Gives the scrambler its repeating key stream and its weighted running sum, and masks timing
 * values by exclusive-or of their bits.
 */
#include "lapscope/data/telemetry/telemetry_format.h"

#include <bit>

#include "lapscope/data/base/chosen_values.h"

namespace lapscope {

uint8_t EmbeddedFileScrambler::key_byte()
{
    ++position_;
    // Bytes 1, 2, 3 take key bytes 1, 2, 3, then round again.
    return chosen::embedded_file_key[(position_ - 1) % chosen::embedded_file_key.size()];
}

void EmbeddedFileScrambler::add_to_sum(uint8_t plain)
{
    // key_byte has already advanced the position, so a file's first byte (position 1) takes the
    // odd weight.
    const auto weight = position_ % 2 == 1 ? chosen::embedded_sum_odd_weight : chosen::embedded_sum_even_weight;
    // Products are added in unsigned 32 bits, so the sum wraps instead of overflowing.
    sum_ += static_cast<uint32_t>(plain) * static_cast<uint32_t>(weight);
}

uint8_t EmbeddedFileScrambler::unscramble(uint8_t stored)
{
    const uint8_t plain = stored ^ key_byte();
    add_to_sum(plain);
    return plain;
}

uint8_t EmbeddedFileScrambler::scramble(uint8_t plain)
{
    const uint8_t stored = plain ^ key_byte();
    // The sum is always taken over the plain byte, so scrambling and unscrambling one file give
    // the same checksum.
    add_to_sum(plain);
    return stored;
}

float unmask_timing_value(float value, int32_t key)
{
    return std::bit_cast<float>(std::bit_cast<uint32_t>(value) ^ static_cast<uint32_t>(key));
}

}  // namespace lapscope
