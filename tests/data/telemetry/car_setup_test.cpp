/*
 * Tests how an outing's car setup enters the store and comes back out. Loading a telemetry file
 * through the reader adds a car-setup block under the outing. Its tape holds the byte count, then
 * one value per byte of the setup file merged with the driver's player file, with lines ended by
 * CR LF. setup_block_text and export_setup_block turn such a block back into text, and
 * store_setup_block and store_setup_text add one directly. show_lap_setup checks an admin password
 * kept as a hash in the program folder, writes the lap's outing setup to temp_setup.txt there and
 * asks the recording window to open it.
 */
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lapscope/data/setup_view/admin_password.h"
#include "lapscope/data/setup_view/setup_view.h"
#include "lapscope/data/telemetry/car_setup.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "support/telemetry_test_outing.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class CarSetupTest : public ::testing::Test {
protected:
    TelemetryTestContext test;
    TelemetryStore& store = test.store;
    RecordingMainWindow& window = test.window;

    // An outing of `driver` with one lap, loaded through the reader.
    void load_outing(const std::string& driver, const std::string& setup_file)
    {
        // Ten samples at 0.1 s steps, with sector marks at 0.3 s and 0.6 s and a lap mark at 0.9
        // s, make one lap. Its setup and lap blocks are then found with last_block_of_type.
        TelemetryHeader header = small_outing_header();
        header.driver = driver;
        header.setup_file = setup_file;
        TelemetryWriter writer(header);
        for (int i = 1; i <= 10; ++i)
            writer.sample(sample_values(header.channels, {{"time", 0.1f * i}, {"x", 1.0f * i}}));
        writer.sector_mark(1, 0.3f);
        writer.sector_mark(2, 0.6f);
        writer.lap_mark(0.9f);
        load_telemetry_file(test.context, test.save(writer));
    }

    int last_block_of_type(int16_t type)
    {
        // Scans from the newest block down, so the latest block of the type wins; 0 means none was
        // found.
        for (int block = store.block_count; block >= 1; --block)
            if (store.block_type[static_cast<size_t>(block)] == type)
                return block;
        return 0;
    }
};

TEST_F(CarSetupTest, MergesTheSetupFileAndThePlayerFileLineByLine)
{
    // The player file's last line has no line end; the setup file ends lines with CR alone.
    test.save_player_file("Kim Ash", "[ DRIVER ]\r\nPlayer Name=\"Kim Ash\"");
    load_outing("Kim Ash", "[GENERAL]\rFuelSetting=30\r\n\r\nWing=4\r\n");

    const int setup = last_block_of_type(block_car_setup);
    ASSERT_NE(setup, 0);
    // The setup hangs under the outing, which is block 1.
    EXPECT_EQ(store.block_parent[static_cast<size_t>(setup)], 1);
    EXPECT_EQ(store.block_extra[static_cast<size_t>(setup)][0], 0.0);
    // A lone CR and the missing final line end both become CR LF, the blank line stays, and the
    // player file follows the setup file.
    const std::string merged = "[GENERAL]\r\nFuelSetting=30\r\n\r\nWing=4\r\n[ DRIVER ]\r\nPlayer Name=\"Kim Ash\"\r\n";
    EXPECT_EQ(setup_block_text(store, setup), merged);
    // The block's first value is the merged byte count; the bytes follow it.
    EXPECT_EQ(store.at(setup, 0), static_cast<float>(merged.size()));

    // The description is the outing text followed directly by the last lap's weather.
    const int lap = last_block_of_type(block_lap);
    ASSERT_NE(lap, 0);
    const std::string& lap_text = store.block_desc[static_cast<size_t>(lap)];
    // The weather runs from the four-space AIR_TEMP field up to the AIDS field.
    const std::string weather = lap_text.substr(lap_text.find("    AIR_TEMP="),
                                                lap_text.find(" AIDS=") - lap_text.find("    AIR_TEMP="));
    EXPECT_EQ(store.block_desc[static_cast<size_t>(setup)], store.block_desc[1] + weather);

    // Exporting gives back the merged text byte for byte, replacing what was there.
    test.root.write("export.txt", "an older, longer file that must go entirely");
    // The old content is longer than the merged text, so equality shows the file is cut to the new
    // length, not just overwritten from the start.
    ASSERT_TRUE(export_setup_block(store, setup, test.root.path() / "export.txt"));
    EXPECT_EQ(test.root.read("export.txt"), merged);
}

TEST_F(CarSetupTest, WithoutAPlayerFileTheSetupIsTheSetupFileAlone)
{
    load_outing("Nobody", "Wing=4");
    // Even a single line without a line end gets CR LF.
    EXPECT_EQ(setup_block_text(store, last_block_of_type(block_car_setup)), "Wing=4\r\n");
}

// A driver name from the file must not lead the player-file lookup out of the save folder.
TEST_F(CarSetupTest, ADriverNameWithAPathReadsNoPlayerFile)
{
    // Files are planted where a lookup following the driver name outside the save folder would
    // land, so reading either would change the block text.
    test.root.write("secret.plr", "not for the setup block");
    test.save_player_file("..", "not this either");
    load_outing("../../secret", "Wing=4");
    EXPECT_EQ(setup_block_text(store, last_block_of_type(block_car_setup)), "Wing=4\r\n");
    // A second load adds a new setup block, and the newest one must again hold only the setup
    // file.
    load_outing("..", "Wing=5\r\n");
    EXPECT_EQ(setup_block_text(store, last_block_of_type(block_car_setup)), "Wing=5\r\n");
}

TEST_F(CarSetupTest, ASetupBlockHoldsTheFileBytesAndRefusesWhenTheTapeIsFull)
{
    store.start_new_data_set("Testring");
    const fs::path file = test.root.write("setup.txt", std::string("A\xE9\r\n", 4));
    // Bytes are stored as unsigned values: offset 1 is 'A' and offset 2 is byte 0xE9, read back as
    // 233.
    const int block = store_setup_block(store, file, 0, "desc");
    ASSERT_NE(block, 0);
    EXPECT_EQ(store.at(block, 0), 4.0f);
    EXPECT_EQ(store.at(block, 2), 233.0f);
    EXPECT_EQ(store.block_desc[static_cast<size_t>(block)], "desc");

    // This leaves four free slots, one short of the count plus four bytes, so the block is refused
    // and nothing stays written.
    store.tape_used = store.tape_capacity - 4;
    const TelemetryStore::Checkpoint before = store.checkpoint();
    EXPECT_EQ(store_setup_block(store, file, 0, "desc"), 0);
    EXPECT_EQ(store.block_count, before.block_count);
    EXPECT_EQ(store.tape_used, before.tape_used);
}

class SetupViewTest : public CarSetupTest {
protected:
    // The tests also read this file as sim/lapscope/temp_setup.txt under the test root.
    fs::path temp_setup() const { return test.program_folder / "temp_setup.txt"; }
};

TEST_F(SetupViewTest, AWrongOrMissingPasswordIsRefusedAndWritesNothing)
{
    load_outing("Nobody", "Wing=4");
    const int lap = last_block_of_type(block_lap);

    // No password kept by the installation: every answer is refused.
    window.password_answers = {"anything"};
    show_lap_setup(test.context, lap);

    ASSERT_TRUE(save_admin_password(test.program_folder, "kestrelgt"));
    EXPECT_FALSE(test.root.read("sim/lapscope/admin_password.hash").empty());
    // The saved hash file must not hold the password as plain text.
    EXPECT_EQ(test.root.read("sim/lapscope/admin_password.hash").find("kestrelgt"), std::string::npos);
    // The check is case-sensitive, and an empty answer is refused as well.
    window.password_answers = {"KestrelGT", ""};
    show_lap_setup(test.context, lap);
    show_lap_setup(test.context, lap);  // cancelled

    // There is one SORRY per attempt, three in all, and nothing is written or opened.
    EXPECT_THAT(window.message_texts(), ElementsAre("SORRY!!!", "SORRY!!!", "SORRY!!!"));
    EXPECT_EQ(window.messages[0].icon, MessageIcon::none);
    EXPECT_EQ(window.messages[0].buttons, MessageButtons::ok);
    ASSERT_EQ(window.password_prompts.size(), 3u);
    EXPECT_EQ(window.password_prompts[0].prompt, "Enter password");
    EXPECT_EQ(window.password_prompts[0].title, "ADMIN PERMISSIONS REQUIRED");
    EXPECT_FALSE(fs::exists(temp_setup()));
    EXPECT_TRUE(window.opened_documents.empty());
    // An empty password cannot be saved.
    EXPECT_FALSE(save_admin_password(test.program_folder, ""));
}

TEST_F(SetupViewTest, TheRightPasswordExportsTheLatestSetupOfTheLapsOutingAndOpensIt)
{
    load_outing("Nobody", "Wing=4");
    const int lap = last_block_of_type(block_lap);
    // A second setup under outing 1 is newer than the loaded one, so the view must pick it.
    store_setup_text(store, "Wing=9\r\n", 1, "a later setup of the same outing");
    ASSERT_TRUE(save_admin_password(test.program_folder, "kestrelgt"));

    window.password_answers = {"kestrelgt"};
    // The longer old text shows the view replaces the whole file.
    test.root.write("sim/lapscope/temp_setup.txt", "the previous view's longer text");
    show_lap_setup(test.context, lap);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(test.root.read("sim/lapscope/temp_setup.txt"), "Wing=9\r\n");
    EXPECT_THAT(window.opened_documents, ElementsAre(temp_setup()));

    // A lap whose outing has no setup.
    const int other_outing = store.open_block(block_outing, 0, "");
    const int bare_lap = store.open_block(block_lap, static_cast<int16_t>(other_outing), "");
    window.password_answers = {"kestrelgt"};
    show_lap_setup(test.context, bare_lap);
    EXPECT_THAT(window.message_texts(), ElementsAre("SETUP NOT AVAILABLE"));
}

TEST_F(SetupViewTest, ASetupThatNoProgramCanOpenIsNamedInABox)
{
    load_outing("Nobody", "Wing=4");
    ASSERT_TRUE(save_admin_password(test.program_folder, "kestrelgt"));
    window.password_answers = {"kestrelgt"};
    // When no program starts, the file is still written and its path is named in the message.
    window.document_program_starts = false;
    show_lap_setup(test.context, last_block_of_type(block_lap));
    EXPECT_THAT(window.opened_documents, ElementsAre(temp_setup()));
    ASSERT_THAT(window.message_texts(),
                ElementsAre("No program could be started to show the car setup\r\n" + temp_setup().string()));
    EXPECT_EQ(window.messages[0].icon, MessageIcon::exclamation);
    EXPECT_EQ(test.root.read("sim/lapscope/temp_setup.txt"), "Wing=4\r\n");
}

}  // namespace
}  // namespace lapscope
