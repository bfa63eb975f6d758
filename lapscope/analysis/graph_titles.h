#pragma once

#include <string>
#include <string_view>

namespace lapscope {

class Translator;

struct GraphTitles {
    std::string left;   // graph_title
    std::string right;  // graph_title_right; empty when there is no second line
};

// A graph's title lines, translated. By default translate(y) - translate(x). A "TITLE=" value
// in the options replaces it: cut before its first "#", and when the cut text holds "|", split
// there into the two lines; without "|" the whole value, "#" and all, is the one line.
GraphTitles graph_titles(std::string_view options, std::string_view x_channel, std::string_view y_channel,
                         Translator& translator);

}  // namespace lapscope
