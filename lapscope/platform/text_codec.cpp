/*
 * Converts between Windows-1252 bytes and QString one character at a time through the cp1252
 * tables, and lists the characters of a QString that the code page cannot hold.
 */
#include "lapscope/platform/text_codec.h"

#include <QList>

#include "lapscope/data/text/windows_1252.h"

namespace lapscope {

QString to_qstring(const std::string& cp1252)
{
    QString text;
    text.reserve(static_cast<qsizetype>(cp1252.size()));
    for (char byte : cp1252)
        text.append(QChar(static_cast<char16_t>(cp1252_code_point(static_cast<unsigned char>(byte)))));
    return text;
}

std::string to_cp1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // toUcs4 joins surrogate pairs first, so a character outside the BMP becomes one byte, not
    // two.
    for (char32_t unit : text.toUcs4())
        bytes.push_back(cp1252_byte(unit));
    return bytes;
}

QStringList outside_cp1252(const QString& text)
{
    QStringList misfits;
    for (char32_t unit : text.toUcs4()) {
        const QString character = QString::fromUcs4(&unit, 1);
        // The replacement character itself also maps to the replacement byte; the second test
        // keeps it off the list.
        if (cp1252_byte(unit) == unrepresentable_character && character != QChar(unrepresentable_character) &&
            !misfits.contains(character))
            misfits.append(character);
    }
    return misfits;
}

}  // namespace lapscope
