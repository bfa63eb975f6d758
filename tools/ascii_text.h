#pragma once

// Byte texts as the console tools compare names: only the ASCII letters have a case, and every
// byte up to the blank counts as space. Header-only, shared by the tools.

#include <string>
#include <string_view>

namespace ascii_text {

// Letters a to z in upper case; every other byte stays.
inline std::string upper_ascii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Without blanks and control bytes at either end.
inline std::string_view trim_blanks_and_controls(std::string_view text)
{
    const auto blank_or_control = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank_or_control(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank_or_control(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace ascii_text
