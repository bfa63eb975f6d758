/*
 * Computes proof values for a ranking submission from a text and lap times. make_valcode folds a
 * weighted character-code sum and the lap time into one number below chosen::valcode_modulus.
 * make_lapuid writes a weighted sum and three times as letters and keeps the last 16 characters.
 */
#include "lapscope/data/ranking/ranking_proof.h"

#include "lapscope/data/base/chosen_values.h"

namespace lapscope {

namespace {

constexpr std::size_t lapuid_length = 16;

// Character codes (Windows-1252, 0 to 255) times weights running up from `first_weight` and
// starting over after `cycle` characters.
std::int64_t weighted_code_sum(std::string_view text, std::int64_t first_weight, std::int64_t cycle)
{
    std::int64_t sum = 0;
    std::int64_t position = 0;
    for (const char c : text) {
        // The weights run from first_weight up to first_weight+cycle-1 and then repeat. With a
        // first weight of 1 and a cycle of 3, "abcd" gets weights 1, 2, 3, 1. The unsigned char
        // cast keeps bytes 128 to 255 positive.
        sum += static_cast<unsigned char>(c) * (first_weight + position % cycle);
        ++position;
    }
    return sum;
}

// Taken modulo the valcode modulus first, so the products below cannot overflow.
std::int64_t reduced(std::int64_t value)
{
    const std::int64_t rest = value % chosen::valcode_modulus;
    // In C++, % of a negative value is negative, so the modulus is added back; with modulus 7, -3
    // gives 4.
    return rest < 0 ? rest + chosen::valcode_modulus : rest;
}

}  // namespace

std::int64_t make_valcode(std::string_view text, std::int64_t lap_ms)
{
    using namespace chosen;
    const std::int64_t sum = reduced(weighted_code_sum(text, valcode_first_weight, valcode_weight_cycle));
    return (sum * valcode_sum_factor + reduced(lap_ms) * valcode_time_factor) % valcode_modulus;
}

std::string number_to_letters(std::int64_t number)
{
    const auto base = static_cast<std::uint64_t>(chosen::number_letters.size());
    // A negative number is written by its magnitude with no sign. Subtracting in unsigned
    // arithmetic also handles the lowest int64 value, whose negation would overflow.
    std::uint64_t rest = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::string letters;
    // The do-while gives 0 one letter, number_letters[0]. Letters are prepended, so the most
    // significant comes first; with ten letters, 123 gives the letters at 1, 2 and 3.
    do {
        letters.insert(letters.begin(), chosen::number_letters[rest % base]);
        rest /= base;
    } while (rest != 0);
    return letters;
}

std::string make_lapuid(std::string_view text, std::int64_t sector1_ms, std::int64_t sector2_ms, std::int64_t lap_ms)
{
    const std::int64_t number = weighted_code_sum(text, chosen::lapuid_first_weight, chosen::lapuid_weight_cycle);
    const std::string filled = std::string(chosen::lapuid_fill) + number_to_letters(number) +
                               number_to_letters(sector1_ms) + number_to_letters(sector2_ms) +
                               number_to_letters(lap_ms);
    // Keeping the tail means the fill, then the leading letters of the sum, drop out first when
    // the parts are long.
    return filled.substr(filled.size() - lapuid_length);
}

}  // namespace lapscope
