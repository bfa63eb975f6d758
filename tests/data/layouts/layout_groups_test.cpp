/*
 * Tests parse_groups_text, which reads one "caption:prefix" group from each line, up to a limit. A
 * leading "*" marks the group shown at start-up, and lines it cannot use are left out and
 * reported.
 */
#include "lapscope/data/layouts/layout_groups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lapscope {
namespace {

using testing::ElementsAre;

TEST(LayoutGroups, ReadsCaptionsPrefixesAndTheStartUpGroup)
{
    // Caption and prefix split at the first colon and are trimmed, but a blank after "*" stays in
    // the caption. Blank lines are skipped, and the start-up index counts kept groups only.
    const LayoutGroupList list = parse_groups_text("Overview : ovw\r\n  *Engine:eng\r\n* Tyres:tyr:a\n\r\nAids:aid", 9);
    EXPECT_THAT(list.groups, ElementsAre(LayoutGroupLine{"Overview", "ovw"}, LayoutGroupLine{"Engine", "eng"},
                                         LayoutGroupLine{" Tyres", "tyr:a"}, LayoutGroupLine{"Aids", "aid"}));
    EXPECT_EQ(list.start_up_group, 2);  // a later "*" replaces an earlier one
    EXPECT_EQ(list.problem, "");
}

TEST(LayoutGroups, LeavesOutLinesItCannotUse)
{
    const LayoutGroupList no_colon = parse_groups_text("*Overview\r\nEngine:eng\r\n", 9);
    EXPECT_THAT(no_colon.groups, ElementsAre(LayoutGroupLine{"Engine", "eng"}));
    EXPECT_EQ(no_colon.start_up_group, -1);
    EXPECT_NE(no_colon.problem, "");

    // The fourth line, past the limit of 3, is dropped along with its "*", so no start-up group is
    // set.
    const LayoutGroupList too_many = parse_groups_text("a:1\nb:2\nc:3\n*d:4\n", 3);
    EXPECT_EQ(too_many.groups.size(), 3u);
    EXPECT_EQ(too_many.start_up_group, -1);
    EXPECT_EQ(too_many.problem, "holds more than 3 groups");

    EXPECT_TRUE(parse_groups_text("", 9).groups.empty());
}

}  // namespace
}  // namespace lapscope
