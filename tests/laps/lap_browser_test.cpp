/*
 * Drives LapBrowser, the lap list window, against real lap files written into the Laps subfolder
 * of the program folder. LapFileMaker builds one outing in a hand-built telemetry store and saves
 * its single lap once per LapFacts, changing only the description text, so the files differ in
 * circuit, driver, car, time and date. The fixture collects filter entries, table columns and row
 * centres, and sends mouse and wheel events to the laplist canvas in twip coordinates. It also
 * answers the browser's message boxes through the dialog show hook, recording each question. The
 * tests cover listing, ordering, filtering, sorting, scrolling, loading, deleting, and leaving out
 * damaged files.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/lap_files/lap_file_writer.h"
#include "lapscope/laps/lap_browser.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"
#include "support/hand_built_store.h"
#include "support/pixel_contrast.h"
#include "support/test_data_context.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;

// What one lap file is to carry. track_file goes into the TRACK field, and the browser shows a
// circuit name derived from it.
struct LapFacts {
    std::string file;
    std::string track_file;
    std::string driver;
    std::string car;
    std::string lap_time;  // empty: the lap text has no LAPTIME
    std::string date = "13-12-2003 16:20";
};

// Writes lap files the way the lap pop-up saves them, from one hand-built outing.
class LapFileMaker {
public:
    // 160 rows at quarter-second steps give 40 seconds of data. The lap is taken from this outing
    // once and reused for every file written.
    LapFileMaker()
    {
        TelemetryStore& store = data_.store;
        store.start_new_data_set("Marsden Park");
        Rows rows;
        // Velocity cycles from 30 to 36 and throttle from 0 to 0.9, so the rows are not all equal.
        for (int r = 1; r <= 160; ++r) {
            const float t = r * 0.25f;
            rows.push_back({t, 10 * t, 30.0f + r % 7, (r % 10) / 10.0f});
        }
        outing_ = add_outing(store, {"time", "distance", "velocity", "throttle"}, rows);
        lap_ = add_lap(store, outing_, 10, 30, 7);
        // These two lap values match the SECTOR1 and SECTOR2 texts that write() puts in the lap
        // description.
        store.at(lap_, 3) = 7.25f;
        store.at(lap_, 4) = 14.5f;
        store.block_extra[lap_] = {0, 12345, 2, 3, 4, 5, 6};
    }

    // Only the description strings change between calls; the rows and extra values stay as the
    // constructor set them. The target folder is created when missing.
    void write(const fs::path& folder, const LapFacts& lap)
    {
        TelemetryStore& store = data_.store;
        store.block_desc[outing_] = "DRIVER=" + lap.driver + " TRACK=" + lap.track_file + " DATE=" + lap.date +
                                    " VEH=" + lap.car + " TYRE=soft VERSION=2002.58 NTID=1 DSID=2";
        // An empty lap_time leaves out the LAPTIME token altogether, which produces a file the
        // browser refuses to list.
        store.block_desc[lap_] = (lap.lap_time.empty() ? "" : "LAPTIME=" + lap.lap_time + " ") +
                                 "SECTOR1=0.07.250 SECTOR2=0.14.500";
        fs::create_directories(folder);
        // An ASSERT inside a void helper returns only from the helper: the calling test carries
        // on, but the failure is still reported.
        ASSERT_TRUE(save_lap_file(data_.context, folder / lap.file, lap_, lap_file::all_detail));
    }

private:
    TestDataContext data_;
    int outing_ = 0;
    int lap_ = 0;
};

// Members are built in order, so the browser is created last, over the same data context that the
// tests later inspect.
struct LapBrowserTest : testing::Test {
    TestDataContext data;
    LapFileMaker maker;
    int redraws = 0;
    LapBrowser browser{data.context};

    LapBrowserTest()
    {
        // Counts every redraw the browser asks for; the load and close paths are checked against
        // this count.
        QObject::connect(&browser, &LapBrowser::redraw_all_data_requested, [this] { ++redraws; });
    }

    // Lap files are looked for in this subfolder of the program folder.
    fs::path laps() const { return data.program_folder.path() / "Laps"; }

    void write_laps(const std::vector<LapFacts>& facts)
    {
        for (const LapFacts& lap : facts)
            maker.write(laps(), lap);
    }

    template <typename T>
    T* control(const char* name)
    {
        // A missing child is reported with its name and returned as null.
        auto* found = browser.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    Canvas* laplist() { return control<Canvas>("laplist"); }
    QComboBox* filter(int k) { return control<QComboBox>(("FilterCombo_" + std::to_string(k)).c_str()); }

    // Item texts are converted to single-byte code page 1252 strings so they compare directly with
    // the std::string test data.
    std::vector<std::string> filter_items(int k)
    {
        std::vector<std::string> items;
        for (int i = 0; i < filter(k)->count(); ++i)
            items.push_back(to_cp1252(filter(k)->itemText(i)));
        return items;
    }

    // The rows' column `column`, in table order.
    std::vector<std::string> column(int column)
    {
        std::vector<std::string> values;
        // Rows are numbered from 1, matching the table's own numbering.
        for (int r = 1; r <= browser.table().lap_count(); ++r)
            values.push_back(browser.table().row(r)[static_cast<std::size_t>(column)]);
        return values;
    }

    // Centre of each row in twips within the scrolled list; a row hidden by a filter gives
    // LapBrowser::filtered_out instead. Shown rows are packed 200 twips apart, so the first shown
    // row sits at 100 and the next at 300.
    std::vector<int> centres()
    {
        std::vector<int> values;
        for (int r = 1; r <= browser.table().lap_count(); ++r)
            values.push_back(browser.row_centre(r));
        return values;
    }

    // A mouse move to the row's height, then a click, as the user selects a row.
    void click_list_at(double y_twips)
    {
        // to_pixels turns the twip position into canvas pixels; an x of 100 twips lies inside the
        // list.
        const QPointF at = laplist()->to_pixels(100, y_twips);
        QMouseEvent move(QEvent::MouseMove, at, laplist()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(laplist(), &move);
        QTest::mouseClick(laplist(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }

    void double_click_list()
    {
        // A double-click at the top-left corner. The release that follows lands at the same spot,
        // which selects no row.
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonDblClick, at, laplist()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(laplist(), &press);
        QTest::mouseRelease(laplist(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }

    // Answers the program's message box and keeps the question.
    void answer_questions(bool yes)
    {
        // Each box's message is stored before the box is answered, so a test can check both the
        // confirmation and any box that follows it.
        browser.dialog_boxes().set_show_hook([this, yes](QDialog& box) {
            questions.push_back(to_cp1252(box.findChild<QLabel*>("LBL_message")->text()));
            box.findChild<QAbstractButton*>(yes ? "BTN_YES" : "BTN_NO")->click();
        });
    }
    std::vector<std::string> questions;

    // Copies of `file` in the Laps folder, as copy<i>.lap.
    void copy_lap(const std::string& file, int copies)
    {
        // The copies share the lap's contents, so they list as identical rows.
        for (int i = 0; i < copies; ++i)
            fs::copy_file(laps() / file, laps() / ("copy" + std::to_string(i) + ".lap"));
    }

    // Angle delta is in eighths of a degree: 120 is one wheel notch, and a negative value turns
    // the wheel towards the user.
    void turn_wheel(int degrees_times_8)
    {
        const QPointF at(50, 50);
        QWheelEvent wheel(at, laplist()->mapToGlobal(at), QPoint(), QPoint(0, degrees_times_8), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(laplist(), &wheel);
    }
};

// Two laps share one circuit and the third is on another, with one driver appearing twice, so the
// circuit, driver and date filters each get more than one entry.
const std::vector<LapFacts> three_laps{
    {"a.lap", "Marsden Park.gdb", "Robin Hale", "Demo Car", "1.21.500", "13-12-2003 16:20"},
    {"b.lap", "Marsden Park.gdb", "Ann Lee", "Other Car", "1.19.250", "14-12-2003 10:00"},
    {"c.lap", "greatbritain.gdb", "Robin Hale", "Demo Car", "1.30.000", "13-12-2003 17:05"},
};

TEST_F(LapBrowserTest, ListsLapsByCircuitThenTimeAndPresetsTheCurrentCircuit)
{
    write_laps(three_laps);
    // This file has no lap time, so it is left out of the list.
    maker.write(laps(), {"no_time.lap", "Marsden Park.gdb", "Nobody", "Demo Car", ""});
    // Same bytes as a.lap but with a .txt name, so it must not be listed either.
    fs::copy_file(laps() / "a.lap", laps() / "a.txt");  // not a lap file by name
    // The browser preselects the circuit filter entry that matches this name.
    data.store.current_track = "Marsden Park";

    browser.load_window();

    EXPECT_EQ(browser.objectName(), "LapBrowser");
    ASSERT_EQ(browser.table().lap_count(), 3);
    // Ordered by circuit, then time: the other circuit's single lap heads the list, followed by
    // the two laps here from fastest to slowest.
    EXPECT_EQ(column(lap_time_column), (std::vector<std::string>{"1.30.000", "1.19.250", "1.21.500"}));
    EXPECT_EQ(browser.table().row(2), (LapRow{(laps() / "b.lap").string(), "1.19.250", "Marsden Park", "Ann Lee",
                                              "Other Car", "14-12-2003 10:00"}));
    // The circuit column shows a name derived from the track file name, not the file name itself.
    EXPECT_EQ(column(circuit_column)[0], "Great Britain");

    // Filter entries follow the table's order; dates lose their time; the lap-time filter stays hidden.
    EXPECT_EQ(filter_items(2), (std::vector<std::string>{"(Circuit)", "Great Britain", "Marsden Park"}));
    EXPECT_EQ(filter_items(3), (std::vector<std::string>{"(Driver)", "Robin Hale", "Ann Lee"}));
    EXPECT_EQ(filter_items(5), (std::vector<std::string>{"(Date)", "13-12-2003", "14-12-2003"}));
    EXPECT_TRUE(filter(1)->isHidden());
    EXPECT_EQ(filter(1)->currentIndex(), 0);

    // The loaded data's circuit is preselected and hides the other circuit.
    EXPECT_EQ(filter(2)->currentIndex(), 2);
    // Row 1 is filtered out and the two remaining rows are packed at 100 and 300 twips, so the
    // hidden row leaves no gap.
    EXPECT_EQ(centres(), (std::vector<int>{LapBrowser::filtered_out, 100, 300}));
    // When everything fits, the scroll bar maximum stays at 1, not 0.
    EXPECT_EQ(control<QScrollBar>("VScroll1")->maximum(), 1);

    // Command5 resets the filters to their first entries, bringing back all three rows.
    control<QAbstractButton>("Command5")->click();
    EXPECT_EQ(filter(2)->currentIndex(), 0);
    EXPECT_EQ(centres(), (std::vector<int>{100, 300, 500}));

    // Driver entries follow table order, so index 2 is the driver who appears only in row 2.
    filter(3)->setCurrentIndex(2);  // Ann Lee
    // Row 2 alone matches, so it moves to the first position at 100.
    EXPECT_EQ(centres(), (std::vector<int>{LapBrowser::filtered_out, 100, LapBrowser::filtered_out}));
}

// Each combo must be wide enough for the text of its longest item. It must not overlap its
// neighbours or the clear button, and the clear button must lie inside the window.
TEST_F(LapBrowserTest, FilterCombosShowTheirLongestEntryWholeInOneRow)
{
    write_laps(three_laps);
    browser.load_window();
    QRect row;
    for (int k = 2; k <= 5; ++k) {
        const QComboBox* combo = filter(k);
        SCOPED_TRACE(k);
        int longest = 0;
        for (int i = 0; i < combo->count(); ++i)
            longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // The edit field rectangle is the space the style leaves for text once the frame and arrow
        // are drawn.
        const QRect text = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                          combo);
        EXPECT_GE(text.width(), longest);
        EXPECT_FALSE(row.intersects(combo->geometry()));
        // Union of the combos placed so far; the next combo must not touch it.
        row |= combo->geometry();
    }
    EXPECT_FALSE(row.intersects(control<QWidget>("Command5")->geometry()));
    EXPECT_TRUE(browser.rect().contains(control<QWidget>("Command5")->geometry()));
}

TEST_F(LapBrowserTest, OpensModallyAndClosesWithARedraw)
{
    write_laps({three_laps[0]});
    bool was_modal = false;
    // Queued before show_modally, so it fires from the modal event loop while the window is up; it
    // records modality and then closes through BTN_Exit.
    QTimer::singleShot(0, &browser, [&] {
        was_modal = browser.isVisible() && browser.isModal();
        control<QAbstractButton>("BTN_Exit")->click();
    });
    // Returns only after the window closes. Closing asks for one redraw and loads no lap.
    browser.show_modally();
    EXPECT_TRUE(was_modal);
    EXPECT_EQ(browser.table().lap_count(), 1);
    EXPECT_EQ(redraws, 1);
    // Merely opening and closing the browser puts no block into the store.
    EXPECT_EQ(data.store.block_count, 0);
}

TEST_F(LapBrowserTest, EmptyOrMissingFolderGivesAnEmptyList)
{
    browser.load_window();  // the folder is made when missing
    EXPECT_TRUE(fs::is_directory(laps()));
    EXPECT_EQ(browser.table().lap_count(), 0);
    EXPECT_EQ(control<QScrollBar>("VScroll1")->maximum(), 1);
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(filter(k)->count(), 1);

    // A file whose header cannot be read is left out without a message; the laps beside it list.
    std::ofstream(laps() / "empty.lap").close();
    browser.load_window();
    EXPECT_EQ(browser.table().lap_count(), 0);
    // The empty file goes unlisted with no message to the main window.
    EXPECT_TRUE(data.window.messages.empty());
    write_laps(three_laps);
    browser.load_window();
    EXPECT_EQ(browser.table().lap_count(), 3);
}

TEST_F(LapBrowserTest, ListHoldsAtMostAThousandLapsAndScrollsOverTheShownRows)
{
    write_laps({three_laps[0]});
    // 1001 files in all, more than the table holds, so the count stops at LapTable::max_laps.
    copy_lap("a.lap", 1000);

    browser.load_window();

    EXPECT_EQ(browser.table().lap_count(), LapTable::max_laps);
    const int inner_height = static_cast<int>(laplist()->scale_height());
    // The visible height of the list, in twips.
    EXPECT_EQ(inner_height, 5715);
    // The scroll range spans 1001 rows of 200 twips (200200 twips) less the 5715 visible, giving
    // 194485.
    EXPECT_EQ(control<QScrollBar>("VScroll1")->maximum(), 1001 * 200 - inner_height);
}

TEST_F(LapBrowserTest, LongValuesAreShownCutButTheirFilterSelectsThem)
{
    const std::string long_driver = "Maximilian Alexander von Hohenberg-Rieden";  // 41 characters
    write_laps({{"a.lap", "Marsden Park.gdb", long_driver, "Demo Car", "1.21.500"},
                {"b.lap", "Marsden Park.gdb", "Ann Lee", "Demo Car", "1.22.000"}});
    browser.load_window();

    // shown_text cuts the driver to its first 35 characters for display, while the filter entry
    // keeps all 41.
    EXPECT_EQ(shown_text(browser.table().row(1), driver_column), long_driver.substr(0, 35));
    EXPECT_EQ(filter_items(3)[1], long_driver);
    filter(3)->setCurrentIndex(1);
    // Selecting the full name filters on the stored value, so the long-named lap shows and the
    // other row is hidden.
    EXPECT_EQ(centres(), (std::vector<int>{100, LapBrowser::filtered_out}));
}

TEST_F(LapBrowserTest, TimeHeadSortsAscendingThenDescendingKeepingEqualTimesInOrder)
{
    write_laps({{"a.lap", "Marsden Park.gdb", "A", "Car", "1.20.000"},
                {"b.lap", "Marsden Park.gdb", "B", "Car", "1.19.000"},
                {"c.lap", "Marsden Park.gdb", "C", "Car", "1.20.000"}});
    browser.load_window();
    // The loaded order is by time, fastest first, with the two equal times kept in load order.
    const std::vector<std::string> loaded = column(driver_column);
    ASSERT_EQ(loaded[0], "B");
    auto* time_head = control<QLabel>("Label1_1");
    EXPECT_EQ(to_cp1252(time_head->text()), "Time");

    // The first click sorts ascending, which is the order already shown, so nothing moves.
    QTest::mouseClick(time_head, Qt::LeftButton);
    EXPECT_EQ(column(driver_column), loaded);
    QTest::mouseClick(time_head, Qt::LeftButton);
    // The second click reverses to descending: the two equal times keep their relative order, and
    // the fastest lap moves to the end.
    EXPECT_EQ(column(driver_column), (std::vector<std::string>{loaded[1], loaded[2], "B"}));
    EXPECT_TRUE(browser.table().sort_descending());
}

TEST_F(LapBrowserTest, DoubleClickLoadsTheSelectedLapWithItsReferenceLap)
{
    write_laps(three_laps);
    // A reference lap saved in the Reference folder; its file name carries the key that is later
    // read back as reference_track.
    maker.write(data.program_folder.path() / "Reference",
                {"Reference_marsdenpark.lap", "Marsden Park.gdb", "Ref", "Car", "1.18.000"});
    browser.load_window();

    double_click_list();  // nothing selected: nothing happens
    EXPECT_EQ(data.store.block_count, 0);
    EXPECT_FALSE(data.store.busy);
    EXPECT_EQ(redraws, 0);

    click_list_at(300);  // row 2, Marsden Park 1.19.250
    ASSERT_EQ(browser.selected_row(), 2);
    // This click falls exactly 1000 twips from row 3's centre at 500, which does not count as
    // nearer, so the selection stays on row 2.
    click_list_at(500 + 1000);  // not nearer than 1000 twips to any row: the selection stays
    EXPECT_EQ(browser.selected_row(), 2);

    // Loads row 2. The path is remembered under Filepaths/LAST_LAP, the lap fills block 1, the
    // reference lap loads beside it, and at least one delta series is computed.
    double_click_list();

    EXPECT_TRUE(data.window.messages.empty());
    EXPECT_EQ(data.settings.get("Filepaths", "LAST_LAP"), (laps() / "b.lap").string());
    EXPECT_EQ(data.store.block_type[1], block_lap);
    EXPECT_EQ(data.store.current_track, "Marsden Park");
    EXPECT_NE(data.store.reference_lap, 0);
    EXPECT_EQ(data.store.reference_track, "marsdenpark");
    const auto delta_series = std::count(data.store.block_type.begin(), data.store.block_type.end(),
                                         block_delta_series);
    EXPECT_GE(delta_series, 1);
    EXPECT_EQ(redraws, 1);
    // Exactly one timing refresh, passed true.
    EXPECT_EQ(data.window.timing_refreshes, std::vector<bool>{true});
    // The progress captions appear in order, loading and then calculating, and the progress
    // display and both busy flags are cleared afterwards.
    ASSERT_GE(data.window.progress_captions.size(), 2U);
    EXPECT_EQ(data.window.progress_captions[0], "Loading Lap...");
    EXPECT_EQ(data.window.progress_captions[1], "Calculating...");
    EXPECT_FALSE(data.window.progress_visible);
    EXPECT_FALSE(data.window.busy);
    EXPECT_FALSE(data.store.busy);
    EXPECT_EQ(browser.selected_row(), 0);  // the release after the double-click selects nothing

    // While a load runs, clicks and double-clicks are ignored.
    data.store.busy = true;
    // While the store is busy the click is ignored, so the selection stays at 0.
    click_list_at(100);
    EXPECT_EQ(browser.selected_row(), 0);
    data.store.busy = false;
}

TEST_F(LapBrowserTest, RefusedLapLeavesTheStoreAsItWasAndStillRedraws)
{
    write_laps({three_laps[0]});
    {
        std::fstream file(laps() / "a.lap", std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites one byte 20 bytes before the end, inside the row data. The header still reads
        // for listing, but loading fails the checksum.
        file.seekp(-20, std::ios::end);
        file.put('\x7F');  // a row value: the header still lists, the checksum fails
    }
    browser.load_window();
    ASSERT_EQ(browser.table().lap_count(), 1);
    click_list_at(100);
    ASSERT_EQ(browser.selected_row(), 1);

    // The load button loads the selected row as the double-click does, then closes the browser.
    control<QAbstractButton>("BTN_LoadLap")->click();

    EXPECT_FALSE(data.window.messages.empty());
    // Nothing from the failed file remains: no blocks and no tape used.
    EXPECT_EQ(data.store.block_count, 0);
    EXPECT_EQ(data.store.tape_used, 0);
    EXPECT_EQ(redraws, 2);  // after the load, and as the window closes
    EXPECT_EQ(data.window.timing_refreshes, std::vector<bool>{true});
    EXPECT_FALSE(data.store.busy);
    EXPECT_FALSE(browser.isVisible());
}

TEST_F(LapBrowserTest, DeleteAsksAndRemovesOnlyOnYes)
{
    write_laps(three_laps);
    browser.load_window();
    click_list_at(300);  // row 2: b.lap
    auto* erase = control<QAbstractButton>("EraseLap");

    // Answering NO first: the question names the lap's time, circuit and driver, and the file
    // stays on disk.
    answer_questions(false);
    erase->click();
    // The question's lines are joined by CR LF pairs.
    ASSERT_EQ(questions, std::vector<std::string>{"1.19.250 - Marsden Park - Ann Lee\r\n\r\ndelete ?"});
    EXPECT_TRUE(fs::exists(laps() / "b.lap"));
    EXPECT_EQ(browser.table().lap_count(), 3);

    answer_questions(true);
    erase->click();
    EXPECT_FALSE(fs::exists(laps() / "b.lap"));
    EXPECT_EQ(column(lap_time_column), (std::vector<std::string>{"1.30.000", "1.21.500"}));
    // The selection keeps its number, so after row 2 goes it marks the row that moved up into that
    // place.
    EXPECT_EQ(browser.selected_row(), 2);  // now marks the next lap

    // Row 2 is now the last row; deleting it leaves one lap.
    erase->click();  // the last row
    EXPECT_FALSE(fs::exists(laps() / "a.lap"));
    EXPECT_EQ(browser.table().lap_count(), 1);

    questions.clear();
    // The selection stays at 2 while only one row remains, so the button does nothing and asks
    // nothing.
    erase->click();  // the selection lies past the last row: nothing to ask
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(fs::exists(laps() / "c.lap"));
}

TEST_F(LapBrowserTest, ListsLapFilesWhateverTheCaseOfTheirExtension)
{
    write_laps({three_laps[0]});
    // Upper-case and mixed-case extensions both list.
    fs::rename(laps() / "a.lap", laps() / "b.LAP");
    fs::copy_file(laps() / "b.LAP", laps() / "c.Lap");
    browser.load_window();
    ASSERT_EQ(browser.table().lap_count(), 2);

    click_list_at(100);
    answer_questions(true);
    control<QAbstractButton>("EraseLap")->click();
    EXPECT_EQ(browser.table().lap_count(), 1);
    // Exactly one of the two files is gone, whichever one row 1 happened to be.
    EXPECT_NE(fs::exists(laps() / "b.LAP"), fs::exists(laps() / "c.Lap"));
}

TEST_F(LapBrowserTest, ClearButtonReadsAtRest)
{
    browser.load_window();
    const QImage face = control<QAbstractButton>("Command5")->grab().toImage();
    // Some pixel on the button face must stand out against black, the window colour.
    EXPECT_GE(strongest_contrast(face, face.rect(), Qt::black), readable_contrast);  // on the black window
    const QColor face_colour = face.pixelColor(3, 3);
    // Inside a 3-pixel margin, some pixel must stand out from the face colour sampled near the
    // corner, which is where the button's letter is drawn.
    EXPECT_GE(strongest_contrast(face, face.rect().adjusted(3, 3, -3, -3), face_colour), readable_contrast);  // the "C"
}

// Frameless and black over black graph panels: its own edge shows where it ends, all round.
TEST_F(LapBrowserTest, TheWindowShowsItsEdge)
{
    browser.load_window();
    const QImage window = browser.grab().toImage();
    const QRect all = window.rect();
    // The four one-pixel strips along the top, bottom, left and right edges; every pixel in them
    // must contrast with black.
    for (const QRect side :
         {QRect(all.topLeft(), QSize(all.width(), 1)), QRect(all.bottomLeft(), QSize(all.width(), 1)),
          QRect(all.topLeft(), QSize(1, all.height())), QRect(all.topRight(), QSize(1, all.height()))})
        for (int y = side.top(); y <= side.bottom(); ++y)
            for (int x = side.left(); x <= side.right(); ++x)
                ASSERT_GE(contrast_ratio(window.pixelColor(x, y), Qt::black), readable_contrast) << x << "," << y;
}

TEST_F(LapBrowserTest, MouseWheelScrollsTheListLikeItsScrollBar)
{
    write_laps({three_laps[0]});
    // 41 rows, enough to overflow the visible list so the wheel has room to scroll.
    copy_lap("a.lap", 40);
    browser.load_window();
    auto* scroll = control<QScrollBar>("VScroll1");
    ASSERT_EQ(scroll->value(), 0);

    turn_wheel(-120);  // one notch towards the user
    const int scrolled = scroll->value();
    EXPECT_GT(scrolled, 0);
    // Row centres shift by the scroll value in twips, so row 1 sits exactly that far above 100.
    EXPECT_EQ(browser.row_centre(1), 100 - scrolled);

    turn_wheel(120);
    // One notch back returns the list to the top.
    EXPECT_EQ(scroll->value(), 0);
    EXPECT_EQ(browser.row_centre(1), 100);
}

TEST_F(LapBrowserTest, DamagedFilesAreLeftOutWithoutABoxEachLoggedAndCounted)
{
    write_laps(three_laps);
    maker.write(laps(), {"no_time.lap", "Marsden Park.gdb", "Nobody", "Demo Car", ""});
    std::ofstream(laps() / "empty.lap").close();
    // Declares a header longer than the bytes that follow, so reading the header fails on its
    // length.
    data.program_folder.write("Laps/long.lap", std::string("\xF5\x01\x00\x00", 4) + "header");  // 501 characters
    // The first 60 bytes of a valid file, cut off partway.
    data.program_folder.write("Laps/cut.lap", data.program_folder.read("Laps/a.lap").substr(0, 60));
    int boxes = 0;
    // Counts every box shown; leaving files out must show none.
    browser.dialog_boxes().set_show_hook([&](QDialog&) { ++boxes; });

    browser.load_window();

    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(data.window.messages.empty());
    EXPECT_EQ(browser.table().lap_count(), 3);
    // Four files are left out: the cut, empty, too-long and timeless ones. The label counts them
    // and points to the debug log.
    EXPECT_EQ(control<QLabel>("LBL_left_out")->text(), "Not listed: 4 lap files (the debug log names them)");

    std::vector<std::string> logged;
    std::istringstream log(data.program_folder.read("debug.log"));
    for (std::string line; std::getline(log, line);)
        if (line.find("Lap list: left out") != std::string::npos)
            logged.push_back(line);
    ASSERT_EQ(logged.size(), 4u);
    // Finds the logged line that names the file's full path followed by a colon; returns an empty
    // string when none does.
    const auto logged_line = [&](const std::string& file) {
        const auto found = std::find_if(logged.begin(), logged.end(), [&](const std::string& line) {
            return line.find((laps() / file).string() + ": ") != std::string::npos;
        });
        return found == logged.end() ? std::string() : *found;
    };
    EXPECT_NE(logged_line("long.lap").find("header string too long (501 characters)"), std::string::npos);
    EXPECT_NE(logged_line("no_time.lap").find("no lap time"), std::string::npos);
    EXPECT_NE(logged_line("empty.lap").find("file ends"), std::string::npos);
    // The cut file's reason is not pinned down, only that it is logged.
    EXPECT_NE(logged_line("cut.lap"), "");

    fs::remove(laps() / "long.lap");
    fs::remove(laps() / "cut.lap");
    fs::remove(laps() / "empty.lap");
    browser.load_window();
    // With only the timeless file left, the count reads 1 and the noun is singular.
    EXPECT_EQ(control<QLabel>("LBL_left_out")->text(), "Not listed: 1 lap file (the debug log names them)");
}

TEST_F(LapBrowserTest, AFailedDeleteIsReportedAndTheRowOfAGoneFileDropped)
{
    write_laps(three_laps);
    browser.load_window();
    click_list_at(300);  // row 2: b.lap
    answer_questions(true);
    auto* erase = control<QAbstractButton>("EraseLap");
    // The opening shared by both outcome messages: the file's full path between CR LF pairs.
    const std::string named = "The lap file\r\n" + (laps() / "b.lap").string() + "\r\n";

    // Something that cannot be removed stands in its place: the row stays.
    fs::remove(laps() / "b.lap");
    // A non-empty folder under the lap file's name, which removing a plain file cannot delete.
    fs::create_directories(laps() / "b.lap" / "inside");
    erase->click();
    // The confirmation comes first and the error box second.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_TRUE(questions[1].starts_with(named + "could not be deleted:\r\n")) << questions[1];
    // The failure box is shown with kind E.
    EXPECT_EQ(browser.dialog_boxes().handover().type, "E");
    // The row is kept while something still exists at the path.
    EXPECT_EQ(browser.table().lap_count(), 3);

    // The file is gone: the user is told and its row goes.
    fs::remove_all(laps() / "b.lap");
    questions.clear();
    erase->click();
    ASSERT_EQ(questions.size(), 2u);
    // When nothing is at the path, the box says so and the row is dropped, leaving the other two.
    EXPECT_EQ(questions[1], named + "no longer exists.");
    EXPECT_EQ(column(lap_time_column), (std::vector<std::string>{"1.30.000", "1.21.500"}));
}

TEST_F(LapBrowserTest, ItsBoxesNameTheFileAsTheUserWroteIt)
{
    // A file name containing a non-ASCII character held as UTF-8 bytes, the form in which the test
    // builds its paths.
    const std::string name = "Br\xC3\xBCnn.lap";
    write_laps({{name, "Marsden Park.gdb", "Ann Lee", "Other Car", "1.19.250"}});
    browser.load_window();
    click_list_at(100);
    QString shown;
    browser.dialog_boxes().set_show_hook([&](QDialog& box) {
        shown = box.findChild<QLabel*>("LBL_message")->text();
        box.findChild<QAbstractButton*>("BTN_YES")->click();
    });

    // Removed behind the browser's back, so deleting reports the missing file by name.
    fs::remove(laps() / name);
    control<QAbstractButton>("EraseLap")->click();
    // The box text must decode the path as UTF-8, not as the single-byte code page, so the
    // character reads as written.
    EXPECT_EQ(shown, QString::fromUtf8("The lap file\r\n" + (laps() / name).string() + "\r\nno longer exists."));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Br\u00FCnn.lap"))) << shown.toStdString();
}

}  // namespace
}  // namespace lapscope
