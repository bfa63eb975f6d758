/*
 * Builds a graph's two title lines, either from its channel names or from a TITLE option.
 */
#include "lapscope/analysis/graph_titles.h"

#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/translator.h"

namespace lapscope {

GraphTitles graph_titles(std::string_view options, std::string_view x_channel, std::string_view y_channel,
                         Translator& translator)
{
    std::string left = translator.translate(y_channel) + " - " + translator.translate(x_channel);
    std::string right;
    const std::string title = get_field_value(options, "TITLE");
    if (!title.empty()) {
        left = title;
        // Only the text before the first '#' is searched for '|': "Speed|Gear#x" gives "Speed" and
        // "Gear", while "Speed#x" stays whole.
        const std::string cut = title.substr(0, title.find('#'));
        if (const std::size_t bar = cut.find('|'); bar != std::string::npos) {
            left = cut.substr(0, bar);
            right = cut.substr(bar + 1);
        }
    }
    // Both lines are translated, including a title taken from the options.
    return {translator.translate(left), translator.translate(right)};
}

}  // namespace lapscope
