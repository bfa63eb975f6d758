/*
 * Exercises GroupButtons, which reads layouts/groups.ini and turns each "Caption:prefix" line into
 * a group button on the home window. A leading '*' marks the group selected at start-up. A group's
 * layouts are the files prefix_1.lay, prefix_2.lay and so on, and a group without a first file
 * counts none. Pressing a group's caption selects the group. Pressing it again steps through its
 * layouts through the LayoutLoader, wrapping back to the first, and each step requests a redraw.
 * The fixture builds home, table, loader and buttons in that member order, and the tests read the
 * results back from the caption text, its style sheet and the loaded file name.
 */
#include "lapscope/analysis/group_buttons.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/layout_loader.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/platform/text_codec.h"
#include "support/home_fixture.h"

namespace lapscope {
namespace {

using testing::HasSubstr;

// The look of a selected caption: RGB(200, 200, 255).
constexpr char selected_colour[] = "#c8c8ff";
// An enabled caption that is not selected carries this colour in its style sheet.
constexpr char plain_colour[] = "#c83737";

class GroupButtonsTest : public HomeFixture {
protected:
    GraphTable table;
    // The declaration order matters: the loader needs the table and the buttons need the loader,
    // and members are built in the order they are declared.
    LayoutLoader loader{home, table};
    GroupButtons buttons{home, loader};
    int redraws = 0;

    GroupButtonsTest() : HomeFixture("Test")
    {
        home.resize(1000, 700);
        QObject::connect(&home, &Home::redraw_graphs_requested, [this] { ++redraws; });
    }

    // Group files: `prefix`_1.lay .. `prefix`_count.lay, each a one-graph layout whose
    // description names the file.
    void write_layouts(const std::string& prefix, int count)
    {
        for (int k = 1; k <= count; ++k) {
            const std::string name = prefix + "_" + std::to_string(k) + ".lay";
            program_folder.write("layouts/" + name,
                                 "n\r\n" + name + "\r\n1\r\n\r\ndistance,velocity,\r\n0,1,0,1,0\r\n0,1,0,1\r\n");
        }
    }
    void start(const std::string& groups_ini)
    {
        program_folder.write("layouts/groups.ini", groups_ini);
        buttons.load_layout_groups();
    }

    std::string caption(int n) { return to_cp1252(home.controls().group_label[n]->text()); }
    bool selected_look(int n) { return home.controls().group_label[n]->styleSheet().contains(selected_colour); }
    bool plain_look(int n) { return home.controls().group_label[n]->styleSheet().contains(plain_colour); }
    // isVisibleTo lets the tests check visibility without showing the window.
    bool shown(QWidget* widget) { return widget->isVisibleTo(&home); }
    std::string loaded() const
    {
        const std::string& path = loader.current_layout_file();
        // Gives an empty string when no layout has been loaded, otherwise just the file name.
        return path.empty() ? "" : std::filesystem::path(path).filename().string();
    }
    void click(int n)
    {
        QLabel* label = home.controls().group_label[n];
        // The tests send only a right-button press, with no release, directly to the label.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &press);
    }
};

TEST_F(GroupButtonsTest, TheStartUpGroupStepsThroughItsLayouts)
{
    write_layouts("ovw", 1);
    write_layouts("eng", 3);
    start("Overview:ovw\r\n*Engine:eng\r\n");

    EXPECT_EQ(caption(0), "Overview");
    EXPECT_TRUE(plain_look(0));
    // A group with more than one layout shows its current number followed by "...".
    EXPECT_EQ(caption(1), "Engine 1...");
    EXPECT_TRUE(selected_look(1));
    EXPECT_EQ(loaded(), "eng_1.lay");
    EXPECT_EQ(to_cp1252(home.controls().layout_label->text()), "eng_1.lay");
    EXPECT_TRUE(shown(home.controls().group_back[1]));
    EXPECT_FALSE(shown(home.controls().group_label[2]));

    // Layouts 2 and 3 follow, then the count wraps back to 1. Each of the three steps requests one
    // redraw.
    for (const char* expected : {"2", "3", "1"}) {
        click(1);
        EXPECT_EQ(loaded(), std::string("eng_") + expected + ".lay");
        EXPECT_EQ(caption(1), std::string("Engine ") + expected + "...");
        EXPECT_EQ(buttons.selected_layout_no(), std::stoi(expected));
    }
    EXPECT_EQ(redraws, 3);
}

TEST_F(GroupButtonsTest, AnotherGroupResetsTheSelectedButton)
{
    write_layouts("ovw", 1);
    write_layouts("eng", 3);
    start("Overview:ovw\r\n*Engine:eng\r\n");
    click(1);

    click(0);
    // Leaving a group puts its caption back to the plain name without a number. Returning to it
    // later starts again from layout 1.
    EXPECT_EQ(caption(1), "Engine");
    EXPECT_TRUE(plain_look(1));
    EXPECT_TRUE(selected_look(0));
    EXPECT_EQ(caption(0), "Overview");  // one layout: no number
    EXPECT_EQ(loaded(), "ovw_1.lay");
    EXPECT_EQ(buttons.selected_group(), 0);

    click(0);
    EXPECT_EQ(loaded(), "ovw_1.lay");
    EXPECT_EQ(caption(0), "Overview");

    click(1);
    EXPECT_EQ(loaded(), "eng_1.lay");
    EXPECT_EQ(caption(1), "Engine 1...");
}

TEST_F(GroupButtonsTest, AGroupWithoutLayoutsIsGreyedAndDoesNothing)
{
    write_layouts("ovw", 1);
    // Counting stops at the first missing number, so tyr_2.lay on its own gives a count of 0.
    program_folder.write("layouts/tyr_2.lay", "");  // without tyr_1.lay the group is empty
    start("Overview:ovw\r\nTyres:tyr\r\n");
    EXPECT_EQ(buttons.groups()[1].layout_count, 0);
    EXPECT_FALSE(home.controls().group_label[1]->isEnabled());
    // The empty group keeps a greyed caption but has no background picture, and pressing it
    // changes nothing.
    EXPECT_TRUE(shown(home.controls().group_label[1]));
    EXPECT_FALSE(shown(home.controls().group_back[1]));

    click(1);
    EXPECT_EQ(loaded(), "");
    EXPECT_EQ(buttons.selected_group(), 0);
}

// Pixels of a caption as the window shows it, over whatever lies behind the label.
std::vector<QColor> caption_pixels(QLabel* label)
{
    // The grab is taken from the parent over the label's area, so it includes whatever shows
    // through behind the label.
    const QImage image = label->parentWidget()->grab(label->geometry()).toImage();
    std::vector<QColor> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixelColor(x, y));
    return pixels;
}

TEST_F(GroupButtonsTest, AGreyedCaptionShowsGreyNotRed)
{
    write_layouts("ovw", 1);
    start("Overview:ovw\r\nTyres:tyr\r\n");
    // Reddish means red exceeds green by more than 60. Light grey means red is at least 130 and
    // the three channels lie within 10 of one another.
    const auto reddish = [](const QColor& c) { return c.red() > c.green() + 60; };
    const auto light_grey = [](const QColor& c) {
        return c.red() >= 130 && std::abs(c.red() - c.green()) < 10 && std::abs(c.green() - c.blue()) < 10;
    };

    const auto working = caption_pixels(home.controls().group_label[0]);
    EXPECT_TRUE(std::ranges::any_of(working, reddish));

    const auto greyed = caption_pixels(home.controls().group_label[1]);
    EXPECT_TRUE(std::ranges::none_of(greyed, reddish));
    EXPECT_TRUE(std::ranges::any_of(greyed, light_grey));
}

// A prefix leading out of the layouts folder loads nothing from outside; its button stays,
// greyed. So does a prefix too long for a file name.
TEST_F(GroupButtonsTest, PrefixesStayInsideTheLayoutsFolder)
{
    const std::string outside = (program_folder.path() / "outside").string();
    program_folder.write("outside/esc_1.lay", "");
    program_folder.write("outside/abs_1.lay", "");
    write_layouts("sub/ovw", 1);
    const std::string long_prefix(2000, 'p');
    // The first four prefixes lead out through "..", give an absolute path, use a drive-letter
    // form, or are 2000 characters long. Only "sub/ovw" stays inside. Escape's '*' selects nothing
    // because its group is empty.
    start("*Escape:../outside/esc\r\nAbsolute:" + outside + "/abs\r\nDrive:C:esc\r\nLong:" + long_prefix +
          "\r\nInside:sub/ovw\r\n");

    ASSERT_EQ(buttons.groups().size(), 5u);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(buttons.groups()[n].layout_count, 0) << n;
        EXPECT_FALSE(home.controls().group_label[n]->isEnabled()) << n;
    }
    EXPECT_EQ(loaded(), "");
    click(0);
    click(1);
    EXPECT_EQ(loaded(), "");
    click(4);
    EXPECT_EQ(loaded(), "ovw_1.lay");
    EXPECT_THAT(program_folder.read("debug.log"), HasSubstr("prefix ../outside/esc is not inside the layouts folder"));
    // Each rejected prefix is logged, an escaping one and one whose name is too long.
    EXPECT_THAT(program_folder.read("debug.log"), HasSubstr("cannot be looked up: File name too long"));
}

TEST_F(GroupButtonsTest, WithoutAStartUpGroupNothingIsSelectedUntilAPress)
{
    write_layouts("ovw", 2);
    write_layouts("eng", 1);
    start("Overview:ovw\r\nEngine:eng\r\n");
    EXPECT_EQ(loaded(), "");
    EXPECT_TRUE(plain_look(0));
    EXPECT_TRUE(plain_look(1));
    EXPECT_EQ(buttons.groups()[0].layout_count, 2);

    click(0);
    EXPECT_EQ(loaded(), "ovw_1.lay");
    EXPECT_EQ(caption(0), "Overview 1...");
    EXPECT_TRUE(selected_look(0));
}

TEST_F(GroupButtonsTest, TheStepButtonsBesideTheEmptyListChangeNothing)
{
    write_layouts("eng", 2);
    start("*Engine:eng\r\n");
    home.controls().layoutflick[1]->click();
    home.controls().layoutflick[0]->click();
    EXPECT_EQ(loaded(), "eng_1.lay");
    // The layout list is empty, so the step buttons have nothing to move to: the layout stays the
    // same and no redraw is requested.
    EXPECT_EQ(home.controls().layout_list->count(), 0);
    EXPECT_EQ(redraws, 0);
}

TEST_F(GroupButtonsTest, ButtonsShowTheBuiltPictures)
{
    const auto built = std::filesystem::path(LAPSCOPE_BINARY_DIR) / "sim" / "lapscope" / "layouts";
    std::filesystem::create_directories(program_folder.path() / "layouts");
    for (const char* name : {"button_up.bmp", "button_down.bmp"})
        std::filesystem::copy_file(built / name, program_folder.path() / "layouts" / name);
    write_layouts("ovw", 1);
    write_layouts("eng", 1);
    start("*Overview:ovw\r\nEngine:eng\r\n");
    const QImage selected = home.controls().group_back[0]->pixmap().toImage();
    const QImage plain = home.controls().group_back[1]->pixmap().toImage();
    ASSERT_FALSE(selected.isNull());
    ASSERT_FALSE(plain.isNull());
    EXPECT_NE(selected, plain);
    click(1);
    EXPECT_EQ(home.controls().group_back[0]->pixmap().toImage(), plain);
    // The two pictures swap when the selection moves, and the empty debug log shows both loaded
    // without complaint.
    EXPECT_EQ(home.controls().group_back[1]->pixmap().toImage(), selected);
    EXPECT_EQ(program_folder.read("debug.log"), "");
}

TEST_F(GroupButtonsTest, AMissingOrBrokenGroupListIsLogged)
{
    buttons.load_layout_groups();
    EXPECT_TRUE(buttons.groups().empty());
    EXPECT_FALSE(shown(home.controls().group_label[0]));
    EXPECT_EQ(loaded(), "");
    EXPECT_THAT(program_folder.read("debug.log"), HasSubstr("groups.ini cannot be read: No such file or directory"));

    // A folder named groups.ini cannot be read as a file and is logged as such.
    std::filesystem::create_directories(program_folder.path() / "layouts" / "groups.ini");
    buttons.load_layout_groups();
    EXPECT_TRUE(buttons.groups().empty());
    EXPECT_THAT(program_folder.read("debug.log"), HasSubstr("groups.ini cannot be read: is a folder"));
    std::filesystem::remove(program_folder.path() / "layouts" / "groups.ini");

    std::string ten_groups;
    for (int n = 0; n < 10; ++n)
        ten_groups += "Group " + std::to_string(n) + ":g" + std::to_string(n) + "\r\n";
    // The line without a colon is skipped, so groups 0 to 8 fill the nine buttons and caption 8
    // reads "Group 8". The tenth group is dropped and logged.
    start("no colon here\r\n" + ten_groups);
    EXPECT_EQ(buttons.groups().size(), 9u);
    EXPECT_EQ(caption(8), "Group 8");
    EXPECT_THAT(program_folder.read("debug.log"), HasSubstr("groups.ini holds more than 9 groups"));
}

}  // namespace
}  // namespace lapscope
