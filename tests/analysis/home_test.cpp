/*
 * Drives the Home window through a fixture that supplies the window together with its settings,
 * telemetry store, log and a temporary program folder. Every request signal the window emits is
 * appended to `calls`, so tests can check the order of loads, timing refreshes, layout reloads and
 * graph redraws. The scenarios cover start-up with or without a command-line file, the one-second
 * timer tick (hand-over through the LOADME setting, the screen-resolution watch and pending full
 * redraws), resizing and minimising, the buttons, colours and the about box. Many tests minimise
 * the window before a tick to keep the screen watch from resizing it.
 */
#include "lapscope/analysis/home.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QComboBox>
#include <QExposeEvent>
#include <QScreen>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lapscope/analysis/about_box.h"
#include "lapscope/analysis/control_names.h"
#include "lapscope/analysis/hand_over_setting.h"
#include "lapscope/analysis/twip_geometry.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/qt_settings_store.h"
#include "lapscope/platform/text_codec.h"
#include "support/home_fixture.h"
#include "support/message_boxes.h"
#include "support/opener_on_path.h"
#include "support/pixel_contrast.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

const std::string title = "Vantor 2002 Telemetry";

class HomeTest : public HomeFixture {
protected:
    // Timing refreshes are recorded as "timing" or "timing recalc" according to the flag they
    // carry.
    std::vector<std::string> calls;  // every request of the window, in order

    HomeTest() : HomeFixture(title)
    {
        QObject::connect(&home, &Home::load_telemetry_file_requested,
                         [this](const std::string& path) { calls.push_back("load " + path); });
        QObject::connect(&home, &Home::load_layout_groups_requested, [this] { calls.push_back("groups"); });
        QObject::connect(&home, &Home::load_layout_requested,
                         [this](const std::string& name) { calls.push_back("layout " + name); });
        QObject::connect(&home, &Home::refresh_timing_window_requested,
                         [this](bool recalc) { calls.push_back(recalc ? "timing recalc" : "timing"); });
        QObject::connect(&home, &Home::redraw_graphs_requested, [this] { calls.push_back("graphs"); });
    }

    // Throws when no child has the name and type, so EXPECT_NO_THROW can check that a control
    // exists. The type defaults to QWidget.
    template <typename Widget = QWidget>
    Widget& child(const std::string& name)
    {
        auto* found = home.findChild<Widget*>(QString::fromStdString(name));
        if (!found)
            throw std::runtime_error("no control " + name);
        return *found;
    }

    // The "(absent)" default tells a missing key apart from one saved as an empty string.
    std::string loadme() const { return settings.get("Filepaths", "LOADME", "(absent)"); }
    std::string caption() const { return to_cp1252(home.windowTitle()); }
    // Keeps only the file loads, with the five-character "load " prefix cut off.
    std::vector<std::string> loads() const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.starts_with("load "))
                found.push_back(call.substr(5));
        return found;
    }
};

TEST_F(HomeTest, EveryControlCarriesItsName)
{
    const char* const names[] = {
        "TimingWindow",     "lap_scroll",       "outing_scroll", "LayoutList",       "LBL_Layout",        "progressbox",
        "progressLabel",    "ButtonFrame",      "LabelTitle",    "LabelTitleShadow", "BTN_LoadTelemetry", "BTN_Browser",
        "BTN_ranking_home", "BTN_Help",         "BTN_About",     "BTN_Minimise",     "BTN_Return",        "BTN_Exit",
        "homeBackground",   "currentviewlabel", "List1"};
    for (const char* name : names)
        EXPECT_NO_THROW(child(name)) << name;
    // There are 22 graph canvases, 9 pairs of group-button background and caption, and 6 pictures.
    for (int i = 0; i < 22; ++i)
        EXPECT_NO_THROW(child<Canvas>(indexed_name("graph1", i)));
    for (int i = 0; i < 9; ++i) {
        EXPECT_NO_THROW(child<QLabel>(indexed_name("BTN_back", i)));
        EXPECT_NO_THROW(child<QLabel>(indexed_name("BTN_Label", i)));
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_NO_THROW(child<QLabel>(indexed_name("Image1", i)));
    EXPECT_NO_THROW(child<QToolButton>("layoutflick_0"));
    EXPECT_NO_THROW(child<QToolButton>("layoutflick_1"));
    ASSERT_NE(home.findChild<QTimer*>("Timer1"), nullptr);
    EXPECT_EQ(home.findChild<QTimer*>("Timer1")->interval(), 1000);
    // The graph and progress surfaces handed out to other code are the very canvases in the widget
    // tree, not copies.
    EXPECT_EQ(&home.graph_panel_0(), static_cast<DrawSurface*>(&child<Canvas>("graph1_0")));
    EXPECT_EQ(&home.progress_box(), static_cast<DrawSurface*>(&child<Canvas>("progressbox")));
}

TEST_F(HomeTest, StartUpWithoutCommandLineLoadsNothing)
{
    home.start_up("");

    // With no file to load, the only request is the layout groups. Control panels stay hidden, the
    // store shows its placeholder track, and the window is not shown.
    EXPECT_EQ(calls, std::vector<std::string>{"groups"});
    EXPECT_TRUE(child("BTN_Return").isHidden());
    EXPECT_TRUE(child("BTN_LoadTelemetry").isHidden());
    EXPECT_TRUE(child("progressbox").isHidden());
    EXPECT_TRUE(child("ButtonFrame").isHidden());
    for (int i = 0; i < 22; ++i)
        EXPECT_TRUE(child(indexed_name("graph1", i)).isHidden());
    EXPECT_EQ(store.current_track, "(no data loaded)");
    EXPECT_EQ(store.telemetry_track_file, "NULL");
    EXPECT_EQ(to_cp1252(child<QLabel>("LabelTitle").text()), title);
    EXPECT_EQ(to_cp1252(child("BTN_Browser").toolTip()), "load lap");
    EXPECT_EQ(to_cp1252(child("BTN_Return").toolTip()), "return to garage");
    EXPECT_TRUE(home.findChild<QTimer*>("Timer1")->isActive());
    EXPECT_FALSE(home.isVisible());
    EXPECT_EQ(program_folder.read("debug.log"), "");
}

TEST_F(HomeTest, StartUpLoadsTheCommandLineFileAndLogsItWhenQuoted)
{
    home.start_up("  \"/sim/my outing.spt\"  ");

    // Showing the window places it (a redraw) before the file loads; the redraw after the load
    // reloads the layout for the new data.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "groups");
    EXPECT_EQ(std::vector(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"load /sim/my outing.spt", "timing", "layout CURRENT", "graphs"}));
    // The redraw after the load consumes the new-data flag.
    EXPECT_FALSE(store.new_data_loaded);
    EXPECT_TRUE(home.isVisible());
    EXPECT_FALSE(child("BTN_Return").isHidden());
    // A quoted command line is written to the debug log after a ": " separator.
    EXPECT_NE(program_folder.read("debug.log").find(": /sim/my outing.spt"), std::string::npos);
}

TEST_F(HomeTest, UnquotedCommandLineIsLoadedUnchangedAndNotLogged)
{
    home.start_up(" /sim/telemetry.spt ");

    // Without quotes the path is only trimmed, and nothing is logged.
    EXPECT_EQ(loads(), std::vector<std::string>{"/sim/telemetry.spt"});
    EXPECT_EQ(program_folder.read("debug.log"), "");
}

TEST_F(HomeTest, DisplayInMphComesFromTheConfigFile)
{
    // No file and an empty value both give 1. "0" with a trailing comment gives 0. When the key
    // appears twice, the later line, written in capitals, decides. A value that is not a number
    // gives 0.
    const std::pair<std::optional<std::string>, double> cases[] = {{std::nullopt, 1},
                                                                   {"display_in_mph =\r\n", 1},
                                                                   {"display_in_mph = 0 // km/h\r\n", 0},
                                                                   {"display_in_mph = 1\r\nDISPLAY_IN_MPH=0\r\n", 0},
                                                                   {"display_in_mph = x\r\n", 0}};
    for (const auto& [config, expected] : cases) {
        SCOPED_TRACE(config.value_or("(no file)"));
        // Removes the previous case's file, because start_up reads the configuration again each
        // time.
        std::filesystem::remove(program_folder.path() / "telemetry.cfg");
        if (config)
            program_folder.write("telemetry.cfg", *config);
        home.start_up("");
        EXPECT_EQ(home.display_in_mph(), expected);
    }
}

// While minimised the screen watch rests, so these ticks only pick up.
TEST_F(HomeTest, TickPicksUpAHandedOverFileWhileMinimised)
{
    const std::pair<std::string, std::string> cases[] = {{"\"/sim/handed over.spt\"", "/sim/handed over.spt"},
                                                         {" /sim/plain.spt", "/sim/plain.spt"}};
    for (const auto& [handed_over, path] : cases) {
        SCOPED_TRACE(handed_over);
        calls.clear();
        home.setWindowState(Qt::WindowMinimized);
        settings.save("Filepaths", "LOADME", handed_over);

        // The tick clears LOADME so the same file is not loaded twice, loads the path with its
        // quotes or leading space stripped, and brings the window back from minimised.
        home.timer_tick();

        EXPECT_EQ(loadme(), "");
        EXPECT_EQ(loads(), std::vector<std::string>{path});
        // The load is followed by a full redraw and a recount of the timing table.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(std::vector(calls.end() - 3, calls.end()),
                  (std::vector<std::string>{"timing", "graphs", "timing recalc"}));
        EXPECT_FALSE(home.isMinimized());
        EXPECT_FALSE(child("BTN_Return").isHidden());
        // The resolution stays unrecorded because the screen watch does not run while the window
        // is minimised.
        EXPECT_EQ(home.last_resolution(), "");
        EXPECT_EQ(program_folder.read("debug.log"), "");
    }
}

// Ten seconds of idle ticks, after a hand-over left LOADME empty: the settings file is not
// written again.
TEST_F(HomeTest, IdleTicksLeaveTheSettingsFileAlone)
{
    // A real settings file is used so that stat can see any rewrite. LOADME is saved empty first,
    // so the file exists before the ticks.
    QtSettingsStore file_settings("Home idle ticks test");
    file_settings.save_path(hand_over_setting::section, hand_over_setting::key, "");
    Home idle{HomeServices{store, translator, log, file_settings, program_folder.path(), title}};
    idle.start_up("");
    idle.setWindowState(Qt::WindowMinimized);
    struct stat before {};
    ASSERT_EQ(stat(file_settings.file_name().c_str(), &before), 0);

    for (int tick = 0; tick < 10; ++tick)
        idle.timer_tick();

    struct stat after {};
    ASSERT_EQ(stat(file_settings.file_name().c_str(), &after), 0);
    // An unchanged inode rules out a file replaced by rename. The two modification-time fields
    // rule out a write in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // Return stays hidden because the ticks loaded nothing.
    EXPECT_TRUE(idle.findChild<QToolButton*>("BTN_Return")->isHidden());
}

// The data layer pumps in the middle of its work: a tick that comes then leaves a handed-over
// file waiting, and the next tick after the work picks it up.
TEST_F(HomeTest, TheTimerWaitsForWorkThatPumps)
{
    home.setWindowState(Qt::WindowMinimized);
    settings.save("Filepaths", "LOADME", "/sim/t.spt");
    QTimer& timer = child<QTimer>("Timer1");
    // A 20 ms timer fires about ten times during the 200 ms of pumping. Every one of those ticks
    // has to leave LOADME alone.
    timer.setInterval(20);
    timer.start();
    QElapsedTimer working;
    working.start();
    while (working.elapsed() < 200)
        home.pump_messages();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(loadme(), "/sim/t.spt");

    // qWaitFor runs the event loop, so the next tick after the work has ended finds the file.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !loads().empty(); }, 5000));
    EXPECT_EQ(loads(), std::vector<std::string>{"/sim/t.spt"});
}

TEST_F(HomeTest, TickDoesNothingWhileBusy)
{
    // A busy store makes the tick do nothing at all: LOADME stays, no request is sent and no
    // resolution is recorded.
    store.busy = true;
    settings.save("Filepaths", "LOADME", "/sim/t.spt");
    home.timer_tick();
    EXPECT_EQ(loadme(), "/sim/t.spt");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(home.last_resolution(), "");
}

TEST_F(HomeTest, FirstTickSizesTheWindowToTheScreenAndPlacesTheControls)
{
    home.show();
    home.move(40, 30);
    home.resize(500, 500);
    calls.clear();

    // The first tick finds no resolution recorded yet. It fits the frame to the screen, places the
    // controls and picks fonts for an 800-pixel screen.
    home.timer_tick();

    // The offscreen screen is 800 pixels wide; the frame lies inside the screen.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ASSERT_EQ(screen.width(), 800);
    EXPECT_EQ(home.last_resolution(), "800x" + std::to_string(screen.height()));
    EXPECT_EQ(home.frameGeometry(), QRect(QPoint(0, 0), screen));
    EXPECT_EQ(home.font_sizes(), (FontSizes{14, 10, 6}));
    // Placement is in twips at 15 per pixel, so the expected rectangles are fractions of these
    // values converted back to pixels.
    const double inner_width = home.width() * 15.0, inner_height = home.height() * 15.0;
    EXPECT_EQ(child("TimingWindow").geometry(),
              pixel_rect({0.135 * inner_width, 0.06 * inner_height, 0.833 * inner_width, 0.175 * inner_height}));
    // 12000 is the 800-pixel width in twips.
    EXPECT_EQ(child("BTN_Exit").geometry(), pixel_rect({12000 - 315 - 180 - 200, 180, 315, 315}));
    EXPECT_EQ(child<QLabel>("LabelTitle").font().pointSize(), 14);
    EXPECT_EQ(child<QLabel>("LabelTitleShadow").text(), child<QLabel>("LabelTitle").text());
    // The placement reloads the current layout and redraws.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "layout CURRENT"), calls.end());

    // The same screen again: the window stays where the user put it.
    home.move(10, 10);
    home.timer_tick();
    EXPECT_EQ(home.pos(), QPoint(10, 10));
}

TEST_F(HomeTest, ResizeBelowTheMinimumSnapsBackBeforePlacing)
{
    home.show();
    // 333 by 600 pixels is about 5000 by 9000 twips, so only the width is below the 7000 minimum.
    home.resize(5000 / 15, 9000 / 15);
    QApplication::processEvents();

    // The outer width, frame included, is what must reach the minimum.
    EXPECT_GE(home.frameGeometry().width() * twips_per_pixel, 7000);
    // The frame width must be the smallest whole number of pixels reaching 7000 twips: 7000 / 15 ≈
    // 466.7, so 467.
    EXPECT_LT((home.frameGeometry().width() - 1) * twips_per_pixel, 7000);
    EXPECT_EQ(home.height(), 600);
    // Placement runs after the correction, so the background fills the corrected client area.
    EXPECT_EQ(child("homeBackground").geometry(), home.rect());
}

TEST_F(HomeTest, MinimisedWindowIsNotPlaced)
{
    home.show();
    home.resize(800, 600);
    const QRect placed = child("TimingWindow").geometry();
    home.setWindowState(Qt::WindowMinimized);
    home.resize(1000, 700);
    // A resize while minimised does not place the controls. Restoring the window places them for
    // 1000 by 700 pixels, which is 15000 by 10500 twips.
    EXPECT_EQ(child("TimingWindow").geometry(), placed);

    home.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(child("TimingWindow").geometry(),
              pixel_rect({0.135 * 15000, 0.06 * 10500, 0.833 * 15000, 0.175 * 10500}));
}

TEST_F(HomeTest, PaintLeadsToAFullRedrawOnTheNextTick)
{
    home.show();
    QApplication::processEvents();
    ASSERT_TRUE(home.windowHandle()->isExposed());
    // Exposing the newly shown window marks a full redraw as pending. The caption is still empty
    // at this point.
    EXPECT_TRUE(home.repaint_pending());
    EXPECT_EQ(caption(), "");

    home.setWindowState(Qt::WindowMinimized);  // keeps the screen watch out of this tick
    calls.clear();
    home.timer_tick();
    // The tick performs the pending full redraw, clears the flag and brings the window back from
    // minimised.
    EXPECT_FALSE(home.repaint_pending());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "graphs"), calls.end());
    EXPECT_FALSE(home.isMinimized());
}

TEST_F(HomeTest, OnlyAWholeUncoveringLeadsToAFullRedraw)
{
    home.show();
    QApplication::processEvents();
    // Clears the pending flag left by the first show, so that only the partial expose is being
    // tested.
    home.redraw_all_data();
    QExposeEvent part{QRegion(10, 10, 50, 50)};  // a window of the program's own moved away
    QCoreApplication::sendEvent(home.windowHandle(), &part);
    EXPECT_FALSE(home.repaint_pending());

    home.hide();
    home.show();
    QApplication::processEvents();
    // Hiding and showing again exposes the whole window, which sets the flag.
    EXPECT_TRUE(home.repaint_pending());
}

TEST_F(HomeTest, FullRedrawReloadsTheLayoutOnlyAfterNewData)
{
    home.redraw_all_data();
    // Without new data the layout is not reloaded. With new data it is reloaded between the timing
    // refresh and the graphs, and the flag is cleared.
    EXPECT_EQ(calls, (std::vector<std::string>{"timing", "graphs"}));
    calls.clear();
    store.new_data_loaded = true;
    home.redraw_all_data();
    EXPECT_EQ(calls, (std::vector<std::string>{"timing", "layout CURRENT", "graphs"}));
    EXPECT_FALSE(store.new_data_loaded);
}

TEST_F(HomeTest, LoadButtonLoadsTelemetrySptOfTheCurrentFolder)
{
    // The fixture's handler is replaced with one that also records whether the store was busy
    // during the load.
    QObject::disconnect(&home, &Home::load_telemetry_file_requested, nullptr, nullptr);
    QObject::connect(&home, &Home::load_telemetry_file_requested, [this](const std::string& path) {
        calls.push_back("load " + path + (store.busy ? " (busy)" : ""));
    });
    child<QToolButton>("BTN_LoadTelemetry").click();

    EXPECT_EQ(settings.get("Filepaths", "LAST_SPT"), "telemetry.spt");
    // The store is busy while the load request runs and is freed before the timing refresh and
    // redraw.
    EXPECT_EQ(calls, (std::vector<std::string>{"load telemetry.spt (busy)", "timing", "graphs"}));
    EXPECT_FALSE(store.busy);
}

TEST_F(HomeTest, MinimiseAndReturnButtonsMinimiseWithTheApplicationTitle)
{
    home.show();
    child<QToolButton>("BTN_Minimise").click();
    EXPECT_TRUE(home.isMinimized());
    // Minimising sets the window title to the application title. Minimising through Return also
    // writes an activation line to the debug log.
    EXPECT_EQ(caption(), title);
    EXPECT_EQ(program_folder.read("debug.log"), "");

    home.setWindowState(Qt::WindowNoState);
    child<QToolButton>("BTN_Return").click();
    EXPECT_TRUE(home.isMinimized());
    EXPECT_NE(program_folder.read("debug.log").find(": activated quillet window from BTN_return_click"),
              std::string::npos);
}

TEST_F(HomeTest, BrowserButtonShowsTheLapBrowserUnderTheBusyPointer)
{
    bool busy_meanwhile = false;
    QObject::connect(&home, &Home::show_lap_browser_requested,
                     [&] { busy_meanwhile = QApplication::overrideCursor() != nullptr; });
    child<QToolButton>("BTN_Browser").click();
    EXPECT_TRUE(busy_meanwhile);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HomeTest, AboutButtonShowsTheAboutBoxAndRedraws)
{
    std::string version_shown;
    // Zero-delay timers fire once the modal dialog's event loop is running. This one reads the
    // version from the dialog and presses its exit button, so that click() returns.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->objectName(), "frmAbout");
        version_shown = to_cp1252(about->findChild<QLabel*>("lblVersion")->text());
        about->findChild<QToolButton*>("BTN_Exit")->click();
    });
    child<QToolButton>("BTN_About").click();

    EXPECT_EQ(version_shown, version_text(program_version()));
    // Closing the about box triggers a timing refresh and a graph redraw.
    EXPECT_EQ(calls, (std::vector<std::string>{"timing", "graphs"}));
}

// The help document lies in the simulator's folder beside the program folder. With no opener
// on PATH, a document that is there has no program to show it.
TEST_F(HomeTest, HelpButtonSaysWhenTheHelpDocumentCannotBeShown)
{
    const OpenerOnPath no_opener;
    // The document is looked up in an Options folder beside the program folder, that is, under the
    // program folder's parent.
    const std::string document =
        (program_folder.path().parent_path() / "Options" / "Quillet_2002_Telemetry.doc").string();
    ASSERT_FALSE(std::filesystem::exists(document));
    EXPECT_EQ(message_boxes_during([&] { child<QToolButton>("BTN_Help").click(); }),
              std::vector<std::string>{"The help document was not found:\r\n" + document});

    TempFolder simulator;
    const std::filesystem::path inner = simulator.path() / "lapscope";
    const std::filesystem::path shipped = simulator.write("Options/Quillet_2002_Telemetry.doc", "help");
    // With the document placed under the simulator folder, lookup finds it, and only opening it
    // fails.
    Home beside_its_help{HomeServices{store, translator, log, settings, inner, title}};
    EXPECT_EQ(message_boxes_during([&] { beside_its_help.findChild<QToolButton*>("BTN_Help")->click(); }),
              std::vector<std::string>{"No program could be started to show the help document\r\n" + shipped.string()});
    // A separator at the end of the program folder names the same folder.
    Home named_with_separator{HomeServices{store, translator, log, settings, inner / "", title}};
    EXPECT_EQ(message_boxes_during([&] { named_with_separator.findChild<QToolButton*>("BTN_Help")->click(); }),
              std::vector<std::string>{"No program could be started to show the help document\r\n" + shipped.string()});
}

TEST_F(HomeTest, ProgressLabelShowsAndHidesWithTheBox)
{
    home.show();
    home.show_progress(true);
    home.set_progress_caption("Calculating...");
    // The label follows the box's visibility and shows the caption it was given.
    EXPECT_TRUE(child("progressLabel").isVisible());
    EXPECT_EQ(child<QLabel>("progressLabel").text(), "Calculating...");
    home.show_progress(false);
    EXPECT_FALSE(child("progressLabel").isVisible());
}

TEST_F(HomeTest, StartUpColours)
{
    EXPECT_EQ(home.palette().color(QPalette::Window), QColor(68, 68, 136));
    auto& timing = child<Canvas>("TimingWindow");
    EXPECT_EQ(timing.back_colour(), rgb(0, 0, 0));
    EXPECT_EQ(timing.image().pixelColor(0, 0), QColor(0, 0, 0));
    const std::pair<const char*, QColor> label_colours[] = {{"LabelTitle", QColor(102, 51, 51)},
                                                            {"LabelTitleShadow", QColor(0, 0, 0)}};
    for (const auto& [name, colour] : label_colours) {
        QWidget& label = child(name);
        // ensurePolished applies style sheets before the palette is read, since the colours are
        // set through them.
        label.ensurePolished();
        EXPECT_EQ(label.palette().color(QPalette::WindowText), colour) << name;
    }
}

TEST_F(HomeTest, TheLayoutDescriptionReadsOnTheWindow)
{
    QWidget& layout_label = child("LBL_Layout");
    layout_label.ensurePolished();
    // The layout description must reach readable_contrast against the window background.
    EXPECT_GE(contrast_ratio(layout_label.palette().color(QPalette::WindowText),
                             home.palette().color(QPalette::Window)),
              readable_contrast);
}

TEST(AboutBox, ShowsTitleAcrossTheWindowAndTheVersion)
{
    // The version is printed as "v" followed by its three parts joined with dots.
    EXPECT_EQ(version_text({2002, 58, 392}), "v2002.58.392");

    AboutBox about("Vantor 2002 Telemetry");
    EXPECT_EQ(about.size(), QSize(519, 237));
    auto* title_label = about.findChild<QLabel*>("title");
    ASSERT_NE(title_label, nullptr);
    EXPECT_EQ(title_label->x(), 0);
    // The title label spans the full width of the about box.
    EXPECT_EQ(title_label->width(), about.width());
    EXPECT_EQ(title_label->text(), "Vantor 2002 Telemetry");
    auto* version = about.findChild<QLabel*>("lblVersion");
    EXPECT_EQ(to_cp1252(version->text()), version_text(program_version()));
    // The version label is at least as wide as its own text needs.
    EXPECT_GE(version->width(), version->sizeHint().width());
}

}  // namespace
}  // namespace lapscope
