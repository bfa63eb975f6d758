/*
 * Turns groups.ini's text into group lines. split_lines cuts the text at CR, LF or CRLF, and
 * parse_groups_text trims each line and splits it at its first colon into caption and prefix. A
 * "*" leading a caption marks the start-up group. Each problem found overwrites list.problem, so
 * only the last one is kept.
 */
#include "lapscope/data/layouts/layout_groups.h"

#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

// A final line ending adds no empty line, but "a\n\nb" keeps an empty middle one. The views point
// into `text`, which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end;
        if (start < text.size() && text[start] == '\r')
            ++start;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

}  // namespace

LayoutGroupList parse_groups_text(std::string_view text, int max_groups)
{
    LayoutGroupList list;
    for (std::string_view line : split_lines(text)) {
        if (trim(line).empty())
            continue;
        // Only the first colon splits, so "A:b:c" gives the caption "A" and the prefix "b:c".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            list.problem = "holds a line without \":\"";
            continue;
        }
        // Only lines that would become groups count here, so blank and colon-less lines never use
        // up max_groups.
        if (static_cast<int>(list.groups.size()) >= max_groups) {
            list.problem = "holds more than " + std::to_string(max_groups) + " groups";
            break;
        }
        LayoutGroupLine group{trim(line.substr(0, colon)), trim(line.substr(colon + 1))};
        // Only one "*" is removed and the rest is not trimmed again, so "* Main" keeps its leading
        // blank. When several lines are starred, the last one becomes start_up_group.
        if (!group.caption.empty() && group.caption.front() == '*') {
            group.caption.erase(0, 1);
            list.start_up_group = static_cast<int>(list.groups.size());
        }
        list.groups.push_back(std::move(group));
    }
    return list;
}

}  // namespace lapscope
