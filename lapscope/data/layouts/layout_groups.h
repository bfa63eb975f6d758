#pragma once
// groups.ini in the layouts folder: one layout group per line, "caption:prefix". A caption
// that begins with "*" marks the start-up group. Group n's layouts are prefix_1.lay ..
// prefix_10.lay.

#include <string>
#include <string_view>
#include <vector>

namespace lapscope {

// Layout files a group can own.
inline constexpr int max_group_layouts = 10;

struct LayoutGroupLine {
    std::string caption;  // without its start-up "*"
    std::string prefix;
    bool operator==(const LayoutGroupLine&) const = default;
};

struct LayoutGroupList {
    std::vector<LayoutGroupLine> groups;
    int start_up_group = -1;  // the last marked line; -1 when none is
    // Why lines were left out (no ":", more groups than fit); empty when none was.
    std::string problem;
};

// Reads groups.ini's text into at most `max_groups` groups. Empty lines are skipped quietly,
// lines without ":" and lines beyond max_groups with a problem noted.
LayoutGroupList parse_groups_text(std::string_view text, int max_groups);

}  // namespace lapscope
