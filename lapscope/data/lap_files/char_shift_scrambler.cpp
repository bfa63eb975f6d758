/*
 * Gives a shifted copy of a text and its inverse, changing each character code by the same amount.
 */
#include "lapscope/data/lap_files/char_shift_scrambler.h"

namespace lapscope {

namespace {

// Codes run 1 to 255 (255 values), so shifting wraps by 255, not 256.
constexpr int code_span = 255;

}  // namespace

std::string scramble_text(const std::string& text, uint8_t shift)
{
    std::string result(text);
    for (char& c : result) {
        int v = static_cast<unsigned char>(c) + shift;
        // Example: code 250 shifted by 10 is 260, minus 255 gives 5; unscrambling 5 by 10 is -5,
        // plus 255 gives 250.
        while (v > code_span)
            v -= code_span;
        c = static_cast<char>(v);
    }
    return result;
}

std::string unscramble_text(const std::string& text, uint8_t shift)
{
    std::string result(text);
    for (char& c : result) {
        int v = static_cast<unsigned char>(c) - shift;
        // The test is <= 0 so that a result of 0 becomes 255, keeping every output code within 1
        // to 255.
        while (v <= 0)
            v += code_span;
        c = static_cast<char>(v);
    }
    return result;
}

}  // namespace lapscope
