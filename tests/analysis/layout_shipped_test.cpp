// The layouts shipped in lapscope/share/layouts: every file reads whole, every channel they draw
// is one the demo outing's load produces, and every range a file gives is in the unit the store
// holds that channel in.

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

#include "lapscope/analysis/shading_option.h"
#include "lapscope/data/base/whole_file.h"
#include "lapscope/data/layouts/layout_file.h"
#include "lapscope/data/layouts/layout_groups.h"
#include "lapscope/data/store/channel_series.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "support/test_data_context.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace lapscope {
namespace {

const std::filesystem::path shipped = std::filesystem::path(LAPSCOPE_SOURCE_DIR) / "lapscope" / "share" / "layouts";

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
    while (start <= items.size()) {
        const std::size_t comma = std::min(items.find(',', start), items.size());
        const std::string item = items.substr(start, comma - start);
        expressions.push_back(item.substr(0, item.find('=')));
        start = comma + 1;
    }
    return expressions;
}

// A lap of the demo outing, loaded once for all tests.
class ShippedLayouts : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        data = new TestDataContext;
        DemoOutingOptions options;
        options.flying_laps = 1;
        options.samples_per_second = 10;
        load_telemetry_file(data->context, data->program_folder.write("telemetry.spt", make_demo_outing(options)));
        for (int b = 1; b <= data->store.block_count && lap == 0; ++b)
            if (data->store.block_type[static_cast<std::size_t>(b)] == block_lap)
                lap = b;
    }
    static void TearDownTestSuite() { delete data; }

    // The lap's values of `expression`; empty when the lap has none.
    static std::vector<float> values(const std::string& expression)
    {
        std::vector<float> series(static_cast<std::size_t>(series_row_count(data->store, lap)) + 1);
        const int count = get_channel_series(data->store, lap, expression, series);
        return {series.begin() + 1, series.begin() + 1 + std::max(count, 0)};
    }
    static bool has_values(const std::string& expression)
    {
        return expression == "dtime" || !values(expression).empty();
    }

    static TestDataContext* data;
    static int lap;
};

TestDataContext* ShippedLayouts::data = nullptr;
int ShippedLayouts::lap = 0;

TEST_F(ShippedLayouts, EveryGroupHasLayoutsAndOneStartsUp)
{
    const LayoutGroupList list = parse_groups_text(read_whole_file(shipped / "groups.ini").value_or(""), 9);
    EXPECT_EQ(list.problem, "");
    EXPECT_GE(list.groups.size(), 5u);
    EXPECT_GE(list.start_up_group, 0);
    for (const LayoutGroupLine& group : list.groups)
        EXPECT_TRUE(std::filesystem::exists(shipped / (group.prefix + "_1.lay"))) << group.caption;
}

TEST_F(ShippedLayouts, DrawOnlyChannelsTheDemoOutingHas)
{
    ASSERT_NE(lap, 0);
    const auto files = shipped_layout_files();
    EXPECT_GE(files.size(), 10u);
    for (const auto& file : files) {
        const LayoutFile layout = parse_layout_text(read_whole_file(file).value_or(""));
        EXPECT_EQ(layout.problem, "") << file;
        EXPECT_FALSE(layout.graphs.empty()) << file;
        for (const LayoutGraph& graph : layout.graphs) {
            const std::string where = file.filename().string() + ": " + graph.x_channel + " / " + graph.y_channel;
            if (graph.y_channel.starts_with("NOTE=")) {
                EXPECT_TRUE(std::filesystem::exists(shipped / graph.y_channel.substr(5))) << where;
            } else if (graph.x_channel == "SUMMARY") {
                for (const std::string& expression : summary_expressions(graph.y_channel))
                    EXPECT_TRUE(has_values(expression)) << where << ": " << expression;
            } else {
                if (graph.x_channel != "HISTOGRAM") {
                    EXPECT_TRUE(has_values(graph.x_channel)) << where;
                }
                EXPECT_TRUE(has_values(graph.y_channel)) << where;
            }
        }
    }
}

// The off-track check marks a lap's path on graph 0 in that graph's coordinates: where a
// layout shows a track map, the marks must land on it.
TEST_F(ShippedLayouts, ALayoutWithATrackMapListsItFirst)
{
    for (const auto& file : shipped_layout_files()) {
        const LayoutFile layout = parse_layout_text(read_whole_file(file).value_or(""));
        const auto is_map = [](const LayoutGraph& graph) { return graph.x_channel == "x" && graph.y_channel == "z"; };
        if (std::ranges::any_of(layout.graphs, is_map)) {
            EXPECT_TRUE(is_map(layout.graphs.front())) << file;
        }
    }
}

// A value range a layout gives for one channel: an axis, a histogram's bands or a shading.
struct ChannelRange {
    std::string channel;
    double from = 0;
    double to = 0;
};

// The ranges of a graph that the file decides; the load sets x, z and distance ranges from
// the shown laps, and a histogram's vertical range is a share of the lap.
std::vector<ChannelRange> ranges_from_file(const LayoutGraph& graph)
{
    std::vector<ChannelRange> ranges;
    if (graph.x_channel == "SUMMARY" || graph.y_channel.starts_with("NOTE="))
        return ranges;
    if (graph.x_channel == "HISTOGRAM") {
        ranges.push_back({graph.y_channel, graph.x_min, graph.x_max});
    } else {
        if (graph.x_channel != "x" && graph.x_channel != "distance")
            ranges.push_back({graph.x_channel, graph.x_min, graph.x_max});
        if (graph.y_channel != "z")
            ranges.push_back({graph.y_channel, graph.y_min, graph.y_max});
    }
    if (const auto shading = shading_option(" " + graph.options + " "))
        ranges.push_back({shading->channel, shading->minimum, shading->maximum});
    return ranges;
}

// A range in a smaller unit than the store's leaves most of the lap outside it: throttle 0..1
// for a channel held in percent, ride heights in metres for one held in millimetres.
TEST_F(ShippedLayouts, RangesAreInTheUnitsTheStoreHolds)
{
    ASSERT_NE(lap, 0);
    int checked = 0;
    for (const auto& file : shipped_layout_files()) {
        for (const LayoutGraph& graph : parse_layout_text(read_whole_file(file).value_or("")).graphs) {
            for (const ChannelRange& range : ranges_from_file(graph)) {
                const std::vector<float> lap_values = values(range.channel);
                if (lap_values.empty())
                    continue;  // dtime: the demo outing has no reference lap
                ++checked;
                const auto [low, high] = std::ranges::minmax(lap_values);
                const auto inside = std::ranges::count_if(lap_values, [&](float v) {
                    return v >= std::min(range.from, range.to) && v <= std::max(range.from, range.to);
                });
                const std::string where = file.filename().string() + ": " + range.channel + " " +
                                          std::to_string(range.from) + ".." + std::to_string(range.to) + ", lap " +
                                          std::to_string(low) + ".." + std::to_string(high);
                EXPECT_GE(static_cast<double>(inside), 0.9 * static_cast<double>(lap_values.size())) << where;
            }
        }
    }
    EXPECT_GT(checked, 40);
}

}  // namespace
}  // namespace lapscope
