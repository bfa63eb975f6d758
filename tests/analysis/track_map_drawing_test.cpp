/*
 * Checks that a track map saved for the started data set is drawn into a 400 by 400 panel scaled
 * to 0..100 on x and z. Outline segments are drawn in their two colours, while the boundary is
 * counted but drawn in neither, and a segment of an unlisted type is left out; draw() frames the
 * panel before each drawing.
 */
#include "lapscope/analysis/track_map_drawing.h"

#include <gtest/gtest.h>

#include "lapscope/data/track_map/track_map.h"
#include "support/graph_test_panel.h"
#include "support/track_map_files.h"

namespace lapscope {
namespace {

constexpr Colour outline = rgb(50, 50, 100);
constexpr Colour outline_light = rgb(100, 100, 100);

class TrackMapDrawingTest : public ::testing::Test {
protected:
    TrackMapDrawingTest()
    {
        graph.set_graph("x", "z", 0, 100, 0, 100);
        graph.store.start_new_data_set("Testring");
        // Each segment runs from its first point to its second: lines across at z 30, 70 and 80,
        // and one down at x 50 that crosses the others.
        save_track_map(graph.folder, "Testring",
                       sealed_track_map({{10, 30, 90, 30, segment_outline},
                                         {50, 10, 50, 90, segment_outline_light},
                                         {10, 70, 90, 70, segment_boundary},
                                         {10, 80, 90, 80, 7}},
                                        "Testring"));
    }

    void draw()
    {
        graph.draw_frame();
        GraphPanel panel = graph.panel();
        draw_track_map(panel, map);
    }

    GraphTestPanel graph{400, 400};
    TrackMap map;
};

TEST_F(TrackMapDrawingTest, DrawsTheOutlineTypesInTheirColoursAndNoOtherSegment)
{
    draw();

    EXPECT_TRUE(map.track_file_valid());
    EXPECT_EQ(map.track_boundary_count(), 1);
    EXPECT_GT(graph.count_in_row(30, outline), 250);
    EXPECT_GT(graph.count_in_column(50, outline_light), 250);
    EXPECT_EQ(graph.colour_at(50, 30), outline_light) << "the light outline lies over the dark one";
    for (double z : {70.0, 80.0}) {
        EXPECT_EQ(graph.count_in_row(z, outline), 0) << z;
        EXPECT_LE(graph.count_in_row(z, outline_light), 3) << z;  // only where the light line crosses
    }
}

TEST_F(TrackMapDrawingTest, EveryDrawingDrawsTheMapReadOnce)
{
    draw();
    // With the file removed after the first draw, the second draw can only succeed by reusing the
    // map already held in map.
    std::filesystem::remove(graph.folder.path() / "tracks" / "Testring.dat");
    draw();

    EXPECT_TRUE(map.track_file_valid());
    EXPECT_GT(graph.count_in_row(30, outline), 250);
}

}  // namespace
}  // namespace lapscope
