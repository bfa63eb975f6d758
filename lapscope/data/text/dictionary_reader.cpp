/*
 * Scans the dictionary line by line, dropping comments and control characters, and returns the
 * value of the first line whose key matches.
 */
#include "lapscope/data/text/dictionary_reader.h"

#include <algorithm>

#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/text_lines.h"

namespace lapscope {

namespace {

// Drops a double quote at the start, then one at the end; blanks inside the quotes stay.
std::string_view without_quotes(std::string_view text)
{
    if (text.starts_with('"'))
        text.remove_prefix(1);
    if (text.ends_with('"'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> find_dictionary_entry(const std::filesystem::path& dictionary, std::string_view key)
{
    TextLineReader reader(dictionary);
    std::string line;
    while (reader.next(line)) {
        blank_control_characters(line);
        // find gives npos when no "//" occurs, so min keeps the line whole; a "//" inside quotes
        // cuts the line too.
        line.resize(std::min(line.size(), line.find("//")));
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // The first "=" splits the line, so a key can hold none. Trimming comes before unquoting,
        // so a key written "Lap " keeps its inner blank.
        const auto line_key = trim(std::string_view(line).substr(0, equals));
        if (equal_ignoring_case(without_quotes(line_key), key))
            return std::string(without_quotes(trim(std::string_view(line).substr(equals + 1))));
    }
    return std::nullopt;
}

}  // namespace lapscope
