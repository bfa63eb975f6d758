/*
 * Turns names into lower-cased keys without punctuation, into title case, and into display texts.
 * make_name_key and track_display_name both fold case through lower_char, so accented Windows-1252
 * capitals fold the same way in both.
 */
#include "lapscope/data/text/name_text.h"

#include <array>
#include <utility>

#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

// Each byte listed here is dropped from a key; any other byte, such as a tab or "_", stays and is
// only lower-cased.
constexpr std::string_view name_key_removed = " ,./?><[]}{;'\\|:!#$%^&*()-=+";

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> track_display_names{{
    {"greatbritain", "Great Britain"},
    {"monaco", "Monte Carlo"},
    {"sanmarino", "San Marino"},
    {"unitedstates", "United States"},
}};

}  // namespace

std::string make_name_key(std::string_view text)
{
    std::string key;
    for (char c : text)
        if (name_key_removed.find(c) == std::string_view::npos)
            key += lower_char(c);
    return key;
}

std::string title_case(std::string_view text)
{
    std::string result(text);
    bool word_start = true;
    for (char& c : result) {
        // A blank or "(" keeps its place and makes the next letter start a word; a hyphen does
        // not, so "north-EAST" gives "North-east".
        if (c == ' ' || c == '(') {
            word_start = true;
            continue;
        }
        // Only plain ASCII letters change; accented Windows-1252 letters keep their case here,
        // unlike in lower_case.
        if (word_start && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!word_start && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        word_start = false;
    }
    return result;
}

std::string track_name_from_file(std::string_view file_name)
{
    return title_case(file_name.substr(0, file_name.find('.')));
}

std::string track_display_name(std::string_view track)
{
    std::string key = lower_case(track);
    for (const auto& [name_key, display] : track_display_names)
        if (key == name_key)
            return std::string(display);
    return std::string(track);
}

}  // namespace lapscope
