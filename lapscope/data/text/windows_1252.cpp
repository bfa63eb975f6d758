#include "lapscope/data/text/windows_1252.h"

#include <array>
#include <optional>

namespace lapscope {

namespace {

// Code points of the bytes 0x80..0x9F; the five unassigned bytes map to themselves, as
// Windows does, so every byte survives a round trip.
// clang-format off
constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The character of the well-formed UTF-8 sequence at `at`, and its length; nothing where the
// bytes there form none (a stray or cut sequence, an overlong form, a surrogate).
std::optional<std::pair<char32_t, std::size_t>> utf8_character(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t code_point = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        return std::pair{char32_t{lead}, std::size_t{1}};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(byte))
            return std::nullopt;
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    if (code_point < smallest || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        return std::nullopt;
    return std::pair{code_point, length};
}

// The byte that holds `code_point`, if the code page has one.
std::optional<char> held_byte(char32_t code_point)
{
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
        return static_cast<char>(code_point);
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        if (high_controls[i] == code_point)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

// Calls `each(byte, character)` for every character of `utf8` in turn, with the byte that holds
// it (nothing where the code page has none) and its UTF-8 bytes; a byte that is no UTF-8 comes
// as itself. Stops when `each` gives false.
template <typename Each>
void walk_utf8(std::string_view utf8, Each each)
{
    for (std::size_t at = 0; at < utf8.size();) {
        const auto character = utf8_character(utf8, at);
        const std::size_t length = character ? character->second : 1;
        const std::optional<char> byte = character ? held_byte(character->first) : utf8[at];
        if (!each(byte, utf8.substr(at, length)))
            return;
        at += length;
    }
}

}  // namespace

char32_t cp1252_code_point(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return high_controls[byte - 0x80];
    return byte;
}

char cp1252_byte(char32_t code_point)
{
    return held_byte(code_point).value_or(unrepresentable_character);
}

std::string cp1252_from_utf8(std::string_view utf8)
{
    std::string text;
    text.reserve(utf8.size());
    walk_utf8(utf8, [&text](std::optional<char> byte, std::string_view) {
        text.push_back(byte.value_or(unrepresentable_character));
        return true;
    });
    return text;
}

std::optional<UnheldCharacter> first_unheld_character(std::string_view utf8)
{
    std::optional<UnheldCharacter> unheld;
    walk_utf8(utf8, [&unheld](std::optional<char> byte, std::string_view character) {
        if (!byte)
            unheld = UnheldCharacter{utf8_character(character, 0)->first, character};
        return byte.has_value();
    });
    return unheld;
}

}  // namespace lapscope
