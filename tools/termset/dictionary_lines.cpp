/*
 * Converts dictionary text to lines and back, and finds and rewrites entry lines. A line's key
 * keeps its quotes, so find_entry_line matches only quoted names; set_entry_line writes every
 * entry in one canonical layout, and join_lines ends each line, the last included, with CR LF.
 */
#include "dictionary_lines.h"

#include <algorithm>

#include "tools/ascii_text.h"

namespace termset {
namespace {

constexpr std::size_t key_column_width = 96;
constexpr char end_of_file_mark = 26;  // Ctrl-Z, left by old editors

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

}  // namespace

Lines split_lines(std::string_view text)
{
    // Nothing after the first zero byte counts; with no zero byte, find gives npos and substr
    // keeps the whole text.
    text = text.substr(0, text.find('\0'));
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        if (end == text.size())
            break;
        // A CR directly followed by LF is one line end, so "a\r\nb\rc\n" splits into a, b and c,
        // with no empty line after the last LF.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    // Only a final line that is exactly one Ctrl-Z is dropped; one earlier in the file stays as a
    // line.
    if (!lines.empty() && lines.back() == std::string(1, end_of_file_mark))
        lines.pop_back();
    return lines;
}

std::string join_lines(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string_view line_key(std::string_view line)
{
    return ascii_text::trim_blanks_and_controls(line.substr(0, line.find('=')));
}

int find_entry_line(const Lines& lines, std::string_view name)
{
    // The key keeps its quotes, so the name Speed is looked for as "SPEED" against each uppercased
    // key; only the first match counts, and later duplicates stay as they are.
    const std::string wanted = quoted(ascii_text::upper_ascii(name));
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && ascii_text::upper_ascii(line_key(lines[i])) == wanted)
            return static_cast<int>(i);
    return -1;
}

std::string entry_line(std::string_view name, std::string_view value)
{
    std::string line = quoted(name);
    // A quoted name of 96 characters or more is left unpadded, so "=" follows it directly.
    if (line.size() < key_column_width)
        line.resize(key_column_width, ' ');
    return line + "=  " + quoted(value);
}

void set_entry_line(Lines& lines, int index, std::string_view name, std::string_view value)
{
    // Any negative index appends, not just -1.
    if (index < 0)
        lines.push_back(entry_line(name, value));
    else
        lines[static_cast<std::size_t>(index)] = entry_line(name, value);
}

}  // namespace termset
