#pragma once

// Splits a notes line into words.

#include <string>
#include <string_view>
#include <vector>

namespace lapscope {

constexpr std::size_t max_split_words = 100;

// Words are runs of characters that are neither a comma nor a blank or control character
// (code 32 or below): "#col 255, 0,10" gives "#col", "255", "0", "10". At most
// max_split_words words; the rest of a longer text is ignored.
std::vector<std::string> split_into_words(std::string_view text);

}  // namespace lapscope
