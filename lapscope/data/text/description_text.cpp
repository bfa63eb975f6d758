/*
 * Finds an item's value by a case-blind key search and cuts the value off where the next item's
 * key begins.
 */
#include "lapscope/data/text/description_text.h"

#include "lapscope/data/text/text_basics.h"

namespace lapscope {

std::string get_field_value(std::string_view text, std::string_view key)
{
    std::size_t key_at = find_ignoring_case(text, key);
    if (key_at == std::string_view::npos)
        return {};
    std::string_view rest = text.substr(key_at);
    std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos)
        return {};

    std::string value = trim(rest.substr(equals + 1));
    std::size_t next_equals = value.find('=');
    if (next_equals != std::string::npos) {
        // The next item's key starts after the last blank before its "=".
        std::size_t blank = value.rfind(' ', next_equals);
        // Example: "NAME=Big Lake TRACK=North" with key "name" gives "Big Lake TRACK=North"; its
        // blank at 8 before the "=" at 14 cuts it to "Big Lake".
        value.resize(blank == std::string::npos ? next_equals + 1 : blank + 1);
    }
    return trim(value);
}

}  // namespace lapscope
