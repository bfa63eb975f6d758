/*
 * Cuts a graph's "ZVALUE" option into a channel name and two numbers by locating the first two
 * commas and the closing ")" after them.
 */
#include "lapscope/analysis/shading_option.h"

#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

// Blanks are ignored anywhere in a number: "( velocity , 0 , 3 00 )" reads 0 and 300.
double number_ignoring_blanks(std::string_view text)
{
    std::string packed;
    for (char c : text)
        if (c != ' ')
            packed += c;
    return number_at_start(packed);
}

}  // namespace

std::optional<ShadingOption> shading_option(std::string_view options)
{
    const std::string value = get_field_value(options, "ZVALUE");
    const std::size_t first_comma = value.find(',');
    // A comma in first place would leave no channel text after the skipped first character.
    if (value.empty() || first_comma == std::string::npos || first_comma == 0)
        return std::nullopt;
    const std::size_t second_comma = value.find(',', first_comma + 1);
    if (second_comma == std::string::npos)
        return std::nullopt;
    const std::size_t close = value.find(')', second_comma + 1);
    if (close == std::string::npos)
        return std::nullopt;
    const std::string_view text(value);
    // The first character is skipped whatever it is. For "(velocity,0,300)" the commas sit at 9
    // and 11 and ")" at 15, giving "velocity", 0 and 300.
    return ShadingOption{
        std::string(text.substr(1, first_comma - 1)),
        number_ignoring_blanks(text.substr(first_comma + 1, second_comma - first_comma - 1)),
        number_ignoring_blanks(text.substr(second_comma + 1, close - second_comma - 1)),
    };
}

}  // namespace lapscope
