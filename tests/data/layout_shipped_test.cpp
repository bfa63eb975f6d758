// The layouts shipped in lapscope/share/layouts: every file reads whole, and every channel
// they draw is one the demo outing's load produces.

#include <gtest/gtest.h>
#include <vector>

#include "lapscope/data/channel_series.h"
#include "lapscope/data/layout_file.h"
#include "lapscope/data/layout_groups.h"
#include "lapscope/data/telemetry_reader.h"
#include "lapscope/data/whole_file.h"
#include "support/test_data_context.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace lapscope {
namespace {

// Resolved from the build's source directory, so the test reads the layout files in the source
// tree.
const std::filesystem::path shipped = std::filesystem::path(LAPSCOPE_SOURCE_DIR) / "lapscope" / "share" / "layouts";

// Collects only the ".lay" files directly inside the shipped folder. directory_iterator does not
// enter subfolders and gives no set order, so no check may depend on the order of the list.
std::vector<std::filesystem::path> shipped_layout_files()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().extension() == ".lay")
            files.push_back(entry.path());
    return files;
}

// The expressions of a summary's comma list, without their row labels.
std::vector<std::string> summary_expressions(const std::string& items)
{
    std::vector<std::string> expressions;
    std::size_t start = 0;
    // The `<=` runs the loop once more after a trailing comma and once on an empty string, so
    // "a,b," yields "a", "b" and "", and "" yields one empty expression.
    while (start <= items.size()) {
        // find gives npos when no comma follows, and min clamps it to the end so the last item
        // runs to the string's end. For example, "Top speed=speed,rpm" yields "Top speed" and then
        // "rpm": each item is cut at its first '='.
        const std::size_t comma = std::min(items.find(',', start), items.size());
        const std::string item = items.substr(start, comma - start);
        expressions.push_back(item.substr(0, item.find('=')));
        start = comma + 1;
    }
    return expressions;
}

TEST(ShippedLayouts, EveryGroupHasLayoutsAndOneStartsUp)
{
    // The 9 is the most groups the list may hold. A missing groups.ini reads as empty text, which
    // gives no groups and fails the size check below.
    const LayoutGroupList list = parse_groups_text(read_whole_file(shipped / "groups.ini").value_or(""), 9);
    EXPECT_EQ(list.problem, "");
    EXPECT_GE(list.groups.size(), 5u);
    EXPECT_GE(list.start_up_group, 0);
    // Each group's first layout, its prefix followed by "_1.lay", must be a file in the shipped
    // folder.
    for (const LayoutGroupLine& group : list.groups)
        EXPECT_TRUE(std::filesystem::exists(shipped / (group.prefix + "_1.lay"))) << group.caption;
}

TEST(ShippedLayouts, DrawOnlyChannelsTheDemoOutingHas)
{
    TestDataContext data;
    DemoOutingOptions options;
    options.flying_laps = 1;
    options.samples_per_second = 10;
    load_telemetry_file(data.context, data.program_folder.write("telemetry.spt", make_demo_outing(options)));
    int lap = 0;
    // The `lap == 0` in the loop condition stops the scan at the first lap block.
    for (int b = 1; b <= data.store.block_count && lap == 0; ++b)
        if (data.store.block_type[static_cast<std::size_t>(b)] == block_lap)
            lap = b;
    ASSERT_NE(lap, 0);
    // One slot more than the lap's row count, since a channel series is filled from index 1 on.
    std::vector<float> series(static_cast<std::size_t>(series_row_count(data.store, lap)) + 1);
    auto has_values = [&](const std::string& expression) {
        // "dtime" counts as present without a lookup, because this load sets no reference lap and
        // so has no delta-time series to read.
        return expression == "dtime" || get_channel_series(data.store, lap, expression, series) > 0;
    };

    const auto files = shipped_layout_files();
    EXPECT_GE(files.size(), 10u);
    for (const auto& file : files) {
        const LayoutFile layout = parse_layout_text(read_whole_file(file).value_or(""));
        EXPECT_EQ(layout.problem, "") << file;
        EXPECT_FALSE(layout.graphs.empty()) << file;
        for (const LayoutGraph& graph : layout.graphs) {
            const std::string where = file.filename().string() + ": " + graph.x_channel + " / " + graph.y_channel;
            // A "NOTE=" entry names a file in the shipped folder, the text after its
            // five-character prefix, instead of a channel, so only that file's existence is
            // checked.
            if (graph.y_channel.starts_with("NOTE=")) {
                EXPECT_TRUE(std::filesystem::exists(shipped / graph.y_channel.substr(5))) << where;
            } else if (graph.x_channel == "SUMMARY") {
                for (const std::string& expression : summary_expressions(graph.y_channel))
                    EXPECT_TRUE(has_values(expression)) << where << ": " << expression;
            } else {
                // A histogram has no x channel to check; only its y channel must give values.
                if (graph.x_channel != "HISTOGRAM") {
                    EXPECT_TRUE(has_values(graph.x_channel)) << where;
                }
                EXPECT_TRUE(has_values(graph.y_channel)) << where;
            }
        }
    }
}

} // namespace
} // namespace lapscope
