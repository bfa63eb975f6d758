#pragma once

// Shifts every character code by a fixed amount, wrapping within 1 to 255, so that lap files do
// not show their texts as plain text. A code 1 to 255 stays within 1 to 255 and never becomes
// a byte 0; unscramble_text with the same shift undoes scramble_text for every such code.
// The shifts the lap files use are in chosen_values.h.

#include <cstdint>
#include <string>

namespace lapscope {

std::string scramble_text(const std::string& text, uint8_t shift);
std::string unscramble_text(const std::string& text, uint8_t shift);

}  // namespace lapscope
