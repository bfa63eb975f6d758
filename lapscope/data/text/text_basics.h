#pragma once

// Small text utilities shared across the data layer. Texts are Windows-1252 bytes: letter case
// covers A-Z and the accented letters of that code page, so names like "Nürburgring" compare
// and lower-case the way the simulator's files expect.

#include <cstddef>
#include <string>
#include <string_view>

namespace lapscope {

// Without blanks (code 32) at either end; tabs and other characters stay.
std::string trim(std::string_view text);
std::string trim_left(std::string_view text);
std::string trim_right(std::string_view text);

char lower_char(char c);
char upper_char(char c);
std::string lower_case(std::string_view text);
std::string upper_case(std::string_view text);

bool equal_ignoring_case(std::string_view a, std::string_view b);
// Position of the first occurrence of `what` at or after `from`, or npos. An empty `what` is
// found at `from`.
std::size_t find_ignoring_case(std::string_view text, std::string_view what, std::size_t from = 0);

// The number at the start of a text: leading blanks and tabs, an optional sign, digits with an
// optional point and decimals, an optional exponent. Reading stops at the first character that
// cannot continue the number ("23.456abc" gives 23.456); 0 when the text starts with none.
// A point is always the decimal mark, whatever the user's locale.
double number_at_start(std::string_view text);

}  // namespace lapscope
