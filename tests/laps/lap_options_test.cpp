/*
 * Drives the LapOptions pop-up through its named buttons on the two-lap fixture. It checks what
 * each action leaves in the store, the program folder, the settings and the fake main window. The
 * test class connects to the pop-up's two signals before any click: it records which lap LapInfo
 * was asked for and counts redraw requests, so each test can check the order in which the pop-up
 * hides, opens LapInfo and redraws. Saving, setting the reference, the colour choice and the
 * off-track check are each exercised, including folders that cannot be made.
 */
#include "lapscope/laps/lap_options.h"

#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "laps/lap_window_fixture.h"
#include "lapscope/data/lap_files/lap_file_reader.h"
#include "lapscope/data/store/colour_helpers.h"
#include "lapscope/data/text/description_text.h"

namespace lapscope {
namespace {

using testing::ElementsAre;

// LapWindowFixture is a base, so its data, store and lap numbers are built before the options
// member that takes services() from it.
class LapOptionsTest : public testing::Test, public LapWindowFixture {
protected:
    // The current lap at each show_lap_info_requested signal, in order.
    std::vector<int> lap_info_shown_for;
    // Counts redraw_all_data_requested signals; the LapInfo handler checks that it is still zero
    // when it runs.
    int redraws = 0;
    LapOptions options{services()};

    LapOptionsTest()
    {
        QObject::connect(&options, &LapOptions::show_lap_info_requested, [this] {
            lap_info_shown_for.push_back(store.current_lap);
            EXPECT_EQ(redraws, 0);  // the redraw follows the closing of LapInfo
        });
        QObject::connect(&options, &LapOptions::redraw_all_data_requested, [this] { ++redraws; });
    }

    // Clicks the pop-up's button with that object name, as the user would.
    void click(const QString& name) { options.findChild<QPushButton*>(name)->click(); }

    // Scans block numbers 1 to block_count inclusive, since the store numbers blocks from 1, and
    // counts those of delta-series type.
    int delta_series_count() const
    {
        int count = 0;
        for (int b = 1; b <= store.block_count; ++b)
            count += store.block_type[b] == block_delta_series;
        return count;
    }
};

TEST_F(LapOptionsTest, ButtonsCarryTheirTranslatedToolTips)
{
    EXPECT_EQ(options.findChild<QPushButton*>("BTN_Lap_Info")->toolTip(), "statistics");
    EXPECT_EQ(options.findChild<QPushButton*>("BTN_Export_to_file")->toolTip(), "save lap");
    EXPECT_EQ(options.findChild<QPushButton*>("BTN_LapCheckCorners")->toolTip(), "check lap");
    EXPECT_EQ(options.findChild<QPushButton*>("BTN_LapSetRef")->toolTip(), "set as reference lap");
}

TEST_F(LapOptionsTest, SaveLapWritesALoadableFileInLapsAndReplacesItOnTheSecondSave)
{
    // The track and driver appear with spaces dropped and lower-cased in the file name below,
    // followed by the fixture lap's time 0.20.000.
    text(outing) = "DRIVER=Robin Hale TRACK=Great Britain VEH=Demo TER=demo VERSION=2002.58";
    options.show();
    click("BTN_Export_to_file");

    const auto path = data.program_folder.path() / "Laps" / "greatbritain_robinhale_0.20.000.lap";
    ASSERT_TRUE(std::filesystem::exists(path));
    // Saving hides the pop-up, asks for one redraw, records the path as LAST_LAP and brackets the
    // work with the busy state and two progress captions.
    EXPECT_TRUE(options.isHidden());
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(data.settings.get("Filepaths", "LAST_LAP"), path.string());
    EXPECT_THAT(data.window.progress_captions, ElementsAre("Saving lap...", "Lap saved"));
    EXPECT_THAT(data.window.busy_changes, ElementsAre(true, false));

    // The first file's bytes are kept to show that the second save overwrites it rather than
    // adding a file.
    const std::string first = data.program_folder.read("Laps/greatbritain_robinhale_0.20.000.lap");
    // Changing the lap text makes the second save write different content under the same name.
    text(lap) += " OFFTRACK=PASS";
    click("BTN_Export_to_file");
    // Only one entry in Laps: the same track, driver and time give the same name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
    EXPECT_NE(data.program_folder.read("Laps/greatbritain_robinhale_0.20.000.lap"), first);

    // A separate data context reads the file back, so loading does not rely on the store that
    // wrote it.
    TestDataContext reader;
    const std::optional<int> loaded = load_lap_file(reader.context, path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(get_field_value(reader.store.block_desc[*loaded], "OFFTRACK"), "PASS");
    EXPECT_TRUE(reader.window.messages.empty());
}

TEST_F(LapOptionsTest, LapSavedStaysForAMomentAfterTheSaveReturns)
{
    // Right after the click the box still shows Lap saved; it survives 100 ms and must be gone
    // within 2 s, with a clear as the last progress call.
    click("BTN_Export_to_file");
    EXPECT_TRUE(data.window.progress_visible);
    EXPECT_EQ(data.window.progress_caption, "Lap saved");
    QTest::qWait(100);
    EXPECT_TRUE(data.window.progress_visible);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !data.window.progress_visible; }, 2000));
    EXPECT_EQ(data.window.progress.calls.back().op, "clear");

    // Another operation that takes the progress box meanwhile keeps it.
    click("BTN_Export_to_file");
    // Showing the box anew and changing its caption before the delayed clear is what takes it
    // over; 800 ms later it is still visible.
    data.window.show_progress(true);
    data.window.set_progress_caption("Loading Lap...");
    QTest::qWait(800);
    EXPECT_TRUE(data.window.progress_visible);
}

TEST_F(LapOptionsTest, SaveLapWithoutALapOnlyHidesAndRedraws)
{
    // Lap 0 means no lap: no file, not even the Laps folder, and no progress caption, yet the
    // pop-up still hides and asks for the redraw.
    store.current_lap = 0;
    click("BTN_Export_to_file");
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(std::filesystem::exists(data.program_folder.path() / "Laps"));
    EXPECT_TRUE(data.window.progress_captions.empty());
}

TEST_F(LapOptionsTest, ALapThatCannotBeSavedIsNotReportedAsSaved)
{
    // A plain file named Laps stops the folder from being made, so the save fails.
    data.program_folder.write("Laps", "a file where the folder should be");
    click("BTN_Export_to_file");
    // One message box, only the first caption, and the progress box hidden: a failed save never
    // shows Lap saved.
    EXPECT_EQ(data.window.messages.size(), 1u);
    EXPECT_THAT(data.window.progress_captions, ElementsAre("Saving lap..."));
    EXPECT_FALSE(data.window.progress_visible);
}

// The save's own failure would only say that the folder is missing: the box names the folder
// and why the system would not make it.
TEST_F(LapOptionsTest, AFolderThatCannotBeMadeIsNamedWithTheSystemsReason)
{
    const std::string in_the_way = "a file where the folder should be";
    // Either system reason is accepted for a file standing in the folder's place.
    const std::vector<std::string> system_reasons{std::strerror(ENOTDIR), std::strerror(EEXIST)};
    // The save and the reference button each make their own folder, Laps and Reference, and report
    // the failure in the same form.
    const std::pair<const char*, const char*> cases[] = {{"BTN_Export_to_file", "Laps"},
                                                         {"BTN_LapSetRef", "Reference"}};
    for (const auto& [button, folder] : cases) {
        SCOPED_TRACE(button);
        data.window.messages.clear();
        data.program_folder.write(folder, in_the_way);
        click(button);
        ASSERT_EQ(data.window.messages.size(), 1u);
        const std::string text = data.window.messages[0].text;
        // The fixed line and the full folder path, each ended by CR LF, then exactly the system's
        // text with nothing after it.
        const std::string named = "The folder of the lap file cannot be made:\r\n" +
                                  (data.program_folder.path() / folder).string() + "\r\n";
        ASSERT_TRUE(text.starts_with(named)) << text;
        EXPECT_THAT(text.substr(named.size()), testing::AnyOfArray(system_reasons));
        EXPECT_EQ(data.program_folder.read(folder), in_the_way);
    }
}

TEST_F(LapOptionsTest, SavedLapNamesStayInsideTheLapsFolder)
{
    // The folder need not exist: only the returned path is checked.
    const std::filesystem::path folder = "/program";
    // 83.456 s formats as 1.23.456; spaces, dots and both kinds of slash are dropped and letters
    // lower-cased, so ../../etc becomes etc, a/b\c becomes abc and .. becomes empty, leaving
    // __1.23.456.lap.
    const struct {
        std::string track, driver, file;
    } cases[] = {
        {"Great Britain", "Robin Hale", "greatbritain_robinhale_1.23.456.lap"},
        {"../../etc", "a/b\\c", "etc_abc_1.23.456.lap"},
        {"..", "..", "__1.23.456.lap"},
    };
    for (const auto& c : cases) {
        const auto path = saved_lap_path(folder, c.track, c.driver, 83.456);
        EXPECT_EQ(path, folder / "Laps" / c.file) << c.track;
        // Even after normalising, the path sits directly in Laps, so no .. survives in the name.
        EXPECT_EQ(path.lexically_normal().parent_path(), folder / "Laps") << c.track;
    }
}

TEST_F(LapOptionsTest, SetAsReferenceLapComputesDeltaTimesAndWritesTheReferenceFile)
{
    options.show();
    // The reference button makes the current lap the reference, builds a delta series for each lap
    // of the outing, hides the pop-up, redraws and writes the reference file named after the
    // track.
    click("BTN_LapSetRef");
    EXPECT_EQ(store.reference_lap, lap);
    const int series = delta_series_count();
    EXPECT_EQ(series, 2);  // both laps of the outing
    EXPECT_TRUE(options.isHidden());
    EXPECT_EQ(redraws, 1);
    const auto reference_file = data.program_folder.path() / "Reference" / "Reference_greatbritain.lap";
    ASSERT_TRUE(std::filesystem::exists(reference_file));

    // Again on the reference lap: the same series again, the file written anew.
    std::filesystem::remove(reference_file);
    click("BTN_LapSetRef");
    EXPECT_EQ(store.reference_lap, lap);
    // The count stays at two, so setting the same reference again does not leave old series beside
    // the new ones.
    EXPECT_EQ(delta_series_count(), series);
    EXPECT_TRUE(std::filesystem::exists(reference_file));
    EXPECT_TRUE(data.window.messages.empty());
}

TEST_F(LapOptionsTest, ColourChoiceShowsTheLapInThatColourAndFramesThePopUp)
{
    store.block_extra[lap][0] = 0;  // hidden
    options.show();
    // Slot 3 makes the lap visible, stores the slot's colour as its second extra value and paints
    // the pop-up in it; the pop-up stays open and asks for one redraw.
    click("LapOptionsColour_3");
    EXPECT_EQ(store.block_extra[lap][0], 1);
    EXPECT_EQ(store.block_extra[lap][1], *lap_slot_colour(3));
    EXPECT_EQ(options.background_colour(), *lap_slot_colour(3));
    EXPECT_FALSE(options.isHidden());
    EXPECT_EQ(redraws, 1);
}

TEST_F(LapOptionsTest, CheckLapRecordsTheVerdictAndLeavesThePopUpOpen)
{
    options.show();
    // On the plain straight the check writes OFFTRACK=PASS into the lap text.
    click("BTN_LapCheckCorners");
    EXPECT_EQ(get_field_value(text(lap), "OFFTRACK"), "PASS");

    block_the_straight();
    click("BTN_LapCheckCorners");
    // After the boundary is added, the verdict FAILED replaces PASS after the sector fields
    // instead of being added a second time.
    EXPECT_EQ(text(lap), "LAPTIME=0.20.000 SECTOR1=0.07.250 SECTOR2=0.14.500 OFFTRACK=FAILED");
    EXPECT_FALSE(options.isHidden());
    // Each check refreshes the timing view once, both times with false.
    EXPECT_THAT(data.window.timing_refreshes, ElementsAre(false, false));
}

TEST_F(LapOptionsTest, StatisticsHidesThePopUpOpensLapInfoThenRedraws)
{
    options.show();
    // The pop-up hides, the info signal fires with the current lap, and only then comes the
    // redraw, which the handler's check of redraws confirms.
    click("BTN_Lap_Info");
    EXPECT_TRUE(options.isHidden());
    EXPECT_THAT(lap_info_shown_for, ElementsAre(lap));
    EXPECT_EQ(redraws, 1);
}

}  // namespace
}  // namespace lapscope
