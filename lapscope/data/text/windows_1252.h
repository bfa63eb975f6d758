#pragma once

// Windows-1252, the code page of every text the program keeps.

#include <optional>
#include <string>
#include <string_view>

namespace lapscope {

// What a character the code page cannot hold becomes.
inline constexpr char unrepresentable_character = '?';

char32_t cp1252_code_point(unsigned char byte);
// The byte that holds `code_point`; unrepresentable_character where the code page has none.
char cp1252_byte(char32_t code_point);

// UTF-8 text in the code page. Bytes that are no UTF-8 stay as they are: a name the program
// itself made from the code page's texts then reads as it was written.
std::string cp1252_from_utf8(std::string_view utf8);

// A character of UTF-8 text that the code page cannot hold, and its bytes in the text.
struct UnheldCharacter {
    char32_t code_point;
    std::string_view utf8;
};
// The first such character of `utf8`; nothing when the code page holds the whole text.
std::optional<UnheldCharacter> first_unheld_character(std::string_view utf8);

}  // namespace lapscope
