/*
 * Tests LayoutLoader, which reads a layout text file into a GraphTable, places and shows the home
 * window's graph panels and picture labels, and emits draw_graph_frame_requested for each graph it
 * draws. Helpers build layout text in the file's CRLF form and write it under the fixture's
 * program folder. Other helpers add shown laps to the store, because the loader replaces the
 * file's x, z and distance ranges with ones computed from those laps. Each test calls load_layout
 * or toggle_single_graph. It then checks the table, the widget geometry and visibility, the
 * recorded frame indices and debug.log.
 */
#include "lapscope/analysis/layout_loader.h"

#include <QImage>
#include <QLabel>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/graph_titles.h"
#include "lapscope/analysis/home.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"
#include "support/hand_built_store.h"
#include "support/home_fixture.h"

namespace lapscope {
namespace {

using testing::HasSubstr;

// One graph of a layout file, in the program's own form.
std::string graph_lines(const std::string& x, const std::string& y, const std::string& options,
                        const std::string& ranges = "0,1000,0,200,#FALSE#", const std::string& box = "0,1,0,1")
{
    // Each graph starts with a blank line, then the quoted x channel, y channel and options. A
    // ranges line follows with x min, x max, y min, y max and an equal-axes flag, then a box line
    // giving the graph's place as fractions of the graph area.
    return "\r\n\"" + x + "\",\"" + y + "\",\"" + options + "\"\r\n" + ranges + "\r\n" + box + "\r\n";
}

std::string layout(const std::string& description, const std::vector<std::string>& graphs)
{
    // The header is a fixed first line, then the description shown in the layout label, then the
    // graph count; the count comes from graphs.size(), so a test that wants a wrong count edits
    // the text afterwards.
    std::string text = "name\r\n" + description + "\r\n" + std::to_string(graphs.size()) + "\r\n";
    for (const std::string& graph : graphs)
        text += graph;
    return text;
}

class LayoutLoaderTest : public HomeFixture {
protected:
    GraphTable table;
    // Declared after table, so the table is constructed before the loader takes a reference to it;
    // swapping the two members would hand the loader an unconstructed table.
    LayoutLoader loader{home, table};
    // Index of each graph the loader asked to draw a frame for, in the order asked.
    std::vector<int> frames_drawn;

    LayoutLoaderTest() : HomeFixture("Test")
    {
        // The 1000 x 700 size fixes the graph area whose pixel geometry the tests check.
        home.resize(1000, 700);
        store.reserve_store_space(1000);
        QObject::connect(&loader, &LayoutLoader::draw_graph_frame_requested,
                         [this](int g) { frames_drawn.push_back(g); });
    }

    std::string write_layout(const std::string& name, const std::string& text)
    {
        return program_folder.write("layouts/" + name, text).string();
    }
    // isVisibleTo asks relative to home, so it answers even though the home window is never shown.
    bool panel_shown(int g) { return home.controls().graph1[g]->isVisibleTo(&home); }
    bool picture_shown(int i) { return home.controls().image1[i]->isVisibleTo(&home); }
    std::string debug_log() const { return program_folder.read("debug.log"); }

    // A shown lap of one outing over the given x, z and distance values.
    void add_shown_lap(const std::vector<float>& x, const std::vector<float>& z, const std::vector<float>& distance)
    {
        // Each row is time, x, z, distance, with time running 0, 1, 2, ... so the lap spans time 0
        // to the last row's time.
        Rows rows;
        for (std::size_t i = 0; i < x.size(); ++i)
            rows.push_back({float(i), x[i], z[i], distance[i]});
        const int outing = add_outing(store, {"time", "x", "z", "distance"}, rows);
        const int lap = add_lap(store, outing, 0, float(x.size() - 1));
        // Setting the first extra value of the lap's block to 1 is what makes these tests' laps
        // count as shown.
        store.block_extra[lap][0] = 1;
    }
};

TEST_F(LayoutLoaderTest, EmptyNameAndCurrentBeforeAnyLoadHideEverythingAndKeepTheTable)
{
    // A count the loader did not set, so any reset of the table would show.
    table.graph_count = 3;
    home.controls().graph1[0]->show();
    home.controls().image1[0]->show();
    for (const char* name : {"", "CURRENT"}) {
        loader.load_layout(name);
        EXPECT_EQ(loader.current_layout_file(), "");
        EXPECT_EQ(table.graph_count, 3);
        EXPECT_FALSE(panel_shown(0));
        EXPECT_FALSE(picture_shown(0));
    }
    EXPECT_TRUE(frames_drawn.empty());
}

TEST_F(LayoutLoaderTest, FillsTheTableAndPlacesThePanels)
{
    const std::string file =
        write_layout("a.lay", layout("Speed and map",
                                     {
                                         graph_lines("time", "velocity", "DOTS", "0,1000,-5,250,#FALSE#", "0,1,0,1"),
                                         graph_lines("x", "z", "", "0,1,0,1,#TRUE#", "0.5,1.5,-0.25,0.5"),
                                         graph_lines("HISTOGRAM", "throttle", "BANDS=10", "0,1,0,30,0", "0,0.5,0.5,1"),
                                     }));
    loader.load_layout(file);
    EXPECT_EQ(loader.current_layout_file(), file);
    EXPECT_EQ(to_cp1252(home.controls().layout_label->text()), "Speed and map");
    ASSERT_EQ(table.graph_count, 3);

    // "time" becomes a distance graph; with no lap shown, distance runs -100..1100 and the
    // track map -1800..1800 on both axes, whatever the file says.
    EXPECT_EQ(table.graph_x_channel[0], "distance");
    // Options come back padded with one space at each end.
    EXPECT_EQ(table.graph_options[0], " DOTS ");
    EXPECT_EQ(table.graph_x_min[0], -100);
    EXPECT_EQ(table.graph_x_max[0], 1100);
    EXPECT_EQ(table.graph_y_min[0], -5);
    EXPECT_EQ(table.graph_y_max[0], 250);
    EXPECT_EQ(table.graph_x_min[1], -1800);
    EXPECT_EQ(table.graph_x_max[1], 1800);
    EXPECT_EQ(table.graph_y_min[1], -1800);
    EXPECT_EQ(table.graph_y_max[1], 1800);
    EXPECT_TRUE(table.graph_equal_axes[1]);
    EXPECT_EQ(table.graph_x_max[2], 1);
    EXPECT_EQ(table.graph_y_max[2], 30);
    EXPECT_EQ(table.graph_box[1], (GraphBox{0.5, 1.5, -0.25, 0.5}));

    // The graph area of a 1000 x 700 pixel window: left 131, top 203, 844 wide, 448 high.
    EXPECT_EQ(home.controls().graph1[0]->geometry(), QRect(131, 203, 844, 448));
    // Box 0.5,1.5,-0.25,0.5 on the 844 x 448 area: left 131 + 0.5*844 = 553, top 203 - 0.25*448 =
    // 91, width 1.0*844 = 844, height 0.75*448 = 336.
    EXPECT_EQ(home.controls().graph1[1]->geometry(), QRect(131 + 422, 203 - 112, 844, 336));
    for (int g = 0; g < 3; ++g)
        EXPECT_TRUE(panel_shown(g)) << g;
    EXPECT_FALSE(panel_shown(3));
    // Only the file's three graphs get frames, in file order.
    EXPECT_THAT(frames_drawn, testing::ElementsAre(0, 1, 2));
}

TEST_F(LayoutLoaderTest, RangesCoverTheShownLaps)
{
    add_shown_lap({2500, 2800, 3000}, {-500, 0, 500}, {100, 1600, 3100});
    add_shown_lap({2600, 2700, 2900}, {-600, 0, 100}, {0, 500, 1000});
    const std::string file = write_layout("a.lay",
                                          layout("", {graph_lines("distance", "velocity", ""),
                                                      graph_lines("x", "z", ""), graph_lines("x", "velocity", "")}));
    loader.load_layout(file);

    // No x value below 2000, so the x range starts at 2000 less the margin.
    EXPECT_EQ(table.graph_x_min[1], 1800);
    EXPECT_EQ(table.graph_x_max[1], 3200);
    EXPECT_EQ(table.graph_y_min[1], -800);
    EXPECT_EQ(table.graph_y_max[1], 700);
    EXPECT_EQ(table.graph_x_min[0], -100);
    EXPECT_EQ(table.graph_x_max[0], 3100);  // distance of a lap starts at 0
    EXPECT_EQ(table.graph_x_min[2], 1800);
    EXPECT_EQ(table.graph_y_max[2], 200);  // only "z" takes the z range
}

TEST_F(LayoutLoaderTest, TitlesFollowTheTitleOption)
{
    struct Case {
        const char* options;
        const char* left;
        const char* right;
    };
    // Without TITLE, or with it empty, the left title is the y channel, " - ", then the x channel.
    // A '|' splits left from right and a '#' after it ends the right part. A '#' before any '|'
    // keeps the whole text on the left.
    const Case cases[] = {
        {" DOTS ", "throttle - distance", ""},
        {" TITLE=Speed|km/h# DOTS ", "Speed", "km/h"},
        {" TITLE=Speed#x ", "Speed#x", ""},
        {" TITLE=Speed#x|y ", "Speed#x|y", ""},
        {" TITLE=Front|left|right ", "Front", "left|right"},
        {" TITLE= ", "throttle - distance", ""},
    };
    for (const Case& c : cases) {
        const GraphTitles titles = graph_titles(c.options, "distance", "throttle", translator);
        EXPECT_EQ(titles.left, c.left) << c.options;
        EXPECT_EQ(titles.right, c.right) << c.options;
    }
}

TEST_F(LayoutLoaderTest, LoadingWhileMinimisedChangesNothing)
{
    const std::string first = write_layout("a.lay", layout("", {graph_lines("distance", "velocity", "")}));
    const std::string second = write_layout("b.lay", layout("", {graph_lines("distance", "throttle", "")}));
    loader.load_layout(first);
    // A minimised window makes load_layout return without touching the current file or the table.
    home.setWindowState(Qt::WindowMinimized);
    loader.load_layout(second);
    EXPECT_EQ(loader.current_layout_file(), first);
    EXPECT_EQ(table.graph_y_channel[0], "velocity");
}

TEST_F(LayoutLoaderTest, TwoMiddleClickPassesAddOneBlankAtEachEnd)
{
    add_shown_lap({0, 100, 200}, {0, 50, 100}, {0, 100, 200});
    const std::string file =
        write_layout("a.lay",
                     layout("Two", {graph_lines("distance", "velocity", "DOTS", "0,1000,0,200,#FALSE#", "0,0.5,0,1"),
                                    graph_lines("x", "z", "TITLE=Map", "0,1,0,1,#TRUE#", "0.5,1,0,1")}));
    loader.load_layout(file);
    // Zoom the first graph by hand, so the single-graph file shows it takes the table's current
    // ranges rather than the file's.
    table.graph_x_min[0] = 40;  // zoomed in
    table.graph_x_max[0] = 60;
    table.graph_y_max[0] = 150;

    loader.toggle_single_graph(0);
    // The single-graph file holds only the chosen graph, with its current ranges and a full-area
    // box 0,1,0,1; loading it pads the options once more.
    EXPECT_EQ(
        program_folder.read("layouts/_single_layout.ini"),
        "single graph layout\r\n\r\n1\r\n\r\n\"distance\",\"velocity\",\" DOTS \"\r\n40,60,0,150,#FALSE#\r\n0,1,0,1\r\n");
    EXPECT_EQ(table.graph_count, 1);
    EXPECT_EQ(table.graph_options[0], "  DOTS  ");
    // Loading the single-graph file recomputes the distance range from the shown lap, so the zoom
    // on x is lost while y max 150 stays.
    EXPECT_EQ(table.graph_x_min[0], -100);  // set afresh from the shown lap
    EXPECT_EQ(table.graph_box[0], (GraphBox{0, 1, 0, 1}));
    EXPECT_EQ(home.controls().graph1[0]->geometry(), QRect(131, 203, 844, 448));

    // -1 goes back to the earlier layout, loaded from _revert_layout.ini as written from the
    // table. Each graph keeps its box and the zoomed y max, and the options are padded twice.
    loader.toggle_single_graph(-1);
    EXPECT_EQ(loader.current_layout_file(), (program_folder.path() / "layouts" / "_revert_layout.ini").string());
    ASSERT_EQ(table.graph_count, 2);
    EXPECT_EQ(table.graph_options[0], "  DOTS  ");
    EXPECT_EQ(table.graph_options[1], "  TITLE=Map  ");
    EXPECT_EQ(table.graph_title[1], "Map");
    EXPECT_EQ(table.graph_box[0], (GraphBox{0, 0.5, 0, 1}));
    EXPECT_EQ(table.graph_box[1], (GraphBox{0.5, 1, 0, 1}));
    EXPECT_EQ(table.graph_x_min[0], -100);
    EXPECT_EQ(table.graph_x_max[0], 1100);  // a lap shorter than 1000 m leaves the default
    EXPECT_EQ(table.graph_y_max[0], 150);
    EXPECT_EQ(table.graph_x_min[1], -200);  // x 0..200: the start stays below 2000 less 200
    EXPECT_EQ(table.graph_y_max[1], 300);
}

TEST_F(LayoutLoaderTest, PicturesReplaceTheirPanels)
{
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The layouts folder must exist before QImage can save into it.
    std::filesystem::create_directories(program_folder.path() / "layouts");
    ASSERT_TRUE(picture.save(QString::fromStdString((program_folder.path() / "layouts" / "pic.bmp").string())));
    // A file just outside the layouts folder, named below by a relative path that climbs out of
    // it.
    program_folder.write("secret.bmp", "");
    const std::string file =
        write_layout("a.lay",
                     layout("", {graph_lines("distance", "velocity", ""),
                                 graph_lines("distance", "velocity", "BMP=pic.bmp", "0,1,0,1,0", "0,0.5,0,0.5"),
                                 graph_lines("distance", "velocity", "BMP=../secret.bmp"),
                                 graph_lines("distance", "velocity", "BMP=missing.bmp")}));
    loader.load_layout(file);

    EXPECT_TRUE(panel_shown(0));
    EXPECT_FALSE(panel_shown(1));
    ASSERT_TRUE(picture_shown(0));
    // Pictures take indices of their own: the second graph's picture is picture 0. Its box
    // 0,0.5,0,0.5 makes it 422 x 224 pixels at the graph area's corner.
    EXPECT_EQ(home.controls().image1[0]->geometry(), QRect(131, 203, 422, 224));
    EXPECT_FALSE(home.controls().image1[0]->pixmap().isNull());
    // Rejected and missing pictures load no pixmap into their slots.
    EXPECT_TRUE(home.controls().image1[1]->pixmap().isNull());
    EXPECT_TRUE(home.controls().image1[2]->pixmap().isNull());
    EXPECT_FALSE(picture_shown(3));
    EXPECT_THAT(debug_log(), HasSubstr("Layout picture ../secret.bmp is not a file inside the layouts folder"));
    EXPECT_THAT(debug_log(), HasSubstr("missing.bmp is missing or unreadable"));

    // An empty name hides every picture slot as well as the panels.
    loader.load_layout("");
    for (int i = 0; i < max_layout_pictures; ++i)
        EXPECT_FALSE(picture_shown(i));
}

TEST_F(LayoutLoaderTest, BrokenFilesLoadWhatTheyCanAndAreLogged)
{
    std::vector<std::string> seven_pictures;
    for (int i = 0; i < 7; ++i)
        seven_pictures.push_back(graph_lines("distance", "velocity", "BMP=p.bmp"));
    // 25 graphs, more than max_graphs.
    std::vector<std::string> many_graphs(25, graph_lines("distance", "velocity", ""));
    const std::string pictures = write_layout("pictures.lay", layout("", seven_pictures));
    const std::string many = write_layout("many.lay", layout("", many_graphs));
    const std::string missing = (program_folder.path() / "layouts" / "missing.lay").string();

    loader.load_layout(pictures);
    // The table keeps all seven graphs, but only max_layout_pictures picture slots exist, so the
    // seventh graph shows neither picture nor panel.
    EXPECT_EQ(table.graph_count, 7);
    for (int i = 0; i < max_layout_pictures; ++i)
        EXPECT_TRUE(picture_shown(i));
    EXPECT_FALSE(panel_shown(6));

    loader.load_layout(many);
    // Graphs past max_graphs are dropped: panels 0 to 20 show, 21 does not.
    EXPECT_EQ(table.graph_count, max_graphs);
    EXPECT_TRUE(panel_shown(20));
    EXPECT_FALSE(panel_shown(21));

    std::string with_wrong_count = layout("", {graph_lines("distance", "velocity", "")});
    // With an empty description, the first "\r\n1\r\n" is the count line; it becomes 2 while only
    // one graph follows.
    with_wrong_count.replace(with_wrong_count.find("\r\n1\r\n"), 5, "\r\n2\r\n");
    const std::string short_file = write_layout("short.lay", with_wrong_count);
    loader.load_layout(short_file);
    // The graph read before the file ran out is kept.
    EXPECT_EQ(table.graph_count, 1);

    loader.load_layout(missing);
    // A file that cannot be read empties the table and hides the panels.
    EXPECT_EQ(table.graph_count, 0);
    EXPECT_FALSE(panel_shown(0));

    const auto folder = program_folder.path() / "layouts" / "folder.lay";
    std::filesystem::create_directories(folder);
    loader.load_layout(folder.string());
    EXPECT_EQ(table.graph_count, 0);

    EXPECT_THAT(debug_log(), HasSubstr(pictures + " names more than 6 pictures"));
    EXPECT_THAT(debug_log(), HasSubstr(many + " names more than 21 graphs"));
    EXPECT_THAT(debug_log(), HasSubstr(short_file + " ends early, in graph 2"));
    EXPECT_THAT(debug_log(), HasSubstr(missing + " cannot be read: No such file or directory"));
    EXPECT_THAT(debug_log(), HasSubstr(folder.string() + " cannot be read: is a folder"));
}

}  // namespace
}  // namespace lapscope
