#include "lapscope/platform/text_codec.h"

#include <QList>
#include <array>

namespace lapscope {

namespace {

// Code points of the bytes 0x80..0x9F; the five unassigned bytes map to themselves, as
// Windows does, so every byte survives a round trip.
constexpr std::array<char16_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t code_point(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return high_controls[byte - 0x80];
    return byte;
}

char byte_of(char32_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        if (high_controls[i] == unit)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QString to_qstring(const std::string& cp1252)
{
    QString text;
    text.reserve(static_cast<qsizetype>(cp1252.size()));
    for (char byte : cp1252)
        text.append(QChar(code_point(static_cast<unsigned char>(byte))));
    return text;
}

std::string to_cp1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t unit : text.toUcs4())
        bytes.push_back(byte_of(unit));
    return bytes;
}

} // namespace lapscope
