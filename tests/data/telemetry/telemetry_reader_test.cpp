#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "lapscope/data/store/series_block.h"
#include "lapscope/data/telemetry/telemetry_channels.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "lapscope/data/text/description_text.h"
#include "support/telemetry_test_outing.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A socket bound at a path, as a program that listens there leaves it.
class UnixSocket {
public:
    explicit UnixSocket(const fs::path& path) : descriptor_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    ~UnixSocket() { close(descriptor_); }
    UnixSocket(const UnixSocket&) = delete;
    UnixSocket& operator=(const UnixSocket&) = delete;

private:
    int descriptor_;
};

class TelemetryReaderTest : public ::testing::Test {
protected:
    TelemetryTestContext test;
    TelemetryStore& store = test.store;
    RecordingMainWindow& window = test.window;
    std::vector<std::string> channels = small_outing_channels();

    std::vector<float> sample(float time, float x = 10)
    {
        return sample_values(channels, {{"time", time}, {"x", x}, {"z", 5}, {"fl tyre wear", 1}});
    }

    // A file of `rows` samples 0.02 s apart, with the given lap and sector marks after them.
    TelemetryWriter outing(int rows, const std::string& track_file = "Testring.gdb")
    {
        TelemetryWriter writer(small_outing_header(track_file, channels));
        for (int i = 1; i <= rows; ++i)
            writer.sample(sample(0.02f * i, static_cast<float>(i)));
        return writer;
    }

    void load(const fs::path& path) { load_telemetry_file(test.context, path); }

    // The demo outing, and the same outing of another driver whose name has the same length:
    // two outings of one length that only their bytes tell apart.
    static std::pair<std::string, std::string> demo_outings_of_one_length()
    {
        const std::string robin = make_demo_outing({});
        std::string jamie = robin;
        jamie.replace(jamie.find("Robin Hale"), 10, "Jamie Cole");
        return {robin, jamie};
    }

    // The simulator writing an outing over the file in place, as the open file sees it.
    static void write_over(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    int lap_count() const
    {
        return static_cast<int>(std::count(store.block_type.begin(), store.block_type.end(), block_lap));
    }

    // The drivers of the outings in the store, in block order.
    std::vector<std::string> outing_drivers() const
    {
        std::vector<std::string> names;
        for (int b = 1; b <= store.block_count; ++b)
            if (store.block_type[static_cast<std::size_t>(b)] == block_outing)
                names.push_back(get_field_value(store.block_desc[static_cast<std::size_t>(b)], "DRIVER"));
        return names;
    }

    std::vector<std::string> column_names(int block)
    {
        const auto series = series_block(store, block);
        std::vector<std::string> names;
        for (int c = 1; series && c <= series->columns; ++c)
            names.push_back(store.channel_name(static_cast<int>(store.sample_tape[series->ids +
                                                                                  static_cast<size_t>(c)])));
        return names;
    }

    float cell(int block, int row, const std::string& channel)
    {
        const auto series = series_block(store, block);
        const int column = column_of(store, *series, store.channel_index(channel));
        return store.sample_tape[series->cell(row, column)];
    }
};

TEST(TelemetryChannelName, CutsUnitsTrimsLowerCasesAndRenamesPositions)
{
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Elapsed Time (s)", "time"}, {"Pos X (m)", "x"}, {"Pos Y (m)", "y"}, {"  POS Z", "z"},
        {"Engine RPM", "engine rpm"}, {"FL Tyre Left Temp (K) (raw)", "fl tyre left temp"},
        {" Elapsed Time Total (s)", "elapsed time total"}, {"(s)", ""},
    };
    // clang-format on
    for (const auto& [recorded, formed] : cases)
        EXPECT_EQ(telemetry_channel_name(recorded), formed) << recorded;
}

TEST_F(TelemetryReaderTest, StoresOneOutingWithTheFileChannelsAndTheComputedColumnsInOrder)
{
    // A file channel named like a computed column keeps its place; the computed one follows.
    channels.insert(channels.end() - 1, "Rain (%)");
    load(test.save(outing(3)));

    ASSERT_EQ(store.block_type[1], block_outing);
    EXPECT_EQ(store.block_parent[1], 0);
    EXPECT_EQ(store.block_extra[1][0], 0.0);
    EXPECT_EQ(store.at(1, 0), 1.0f);
    EXPECT_EQ(store.at(1, 1), 3.0f);
    const int file_columns = static_cast<int>(channels.size());
    EXPECT_EQ(store.at(1, 2), static_cast<float>(file_columns + 31));

    const std::vector<std::string> names = column_names(1);
    ASSERT_EQ(names.size(), static_cast<size_t>(file_columns + 31));
    EXPECT_EQ(names[0], "time");
    EXPECT_EQ(names[1], "x");
    EXPECT_EQ(names[static_cast<size_t>(file_columns) - 2], "rain");
    EXPECT_EQ(names[static_cast<size_t>(file_columns) - 1], "gear and wheel legality");
    for (size_t j = 0; j < computed_telemetry_columns.size(); ++j)
        EXPECT_EQ(names[static_cast<size_t>(file_columns) + j], computed_telemetry_columns[j]);
    EXPECT_EQ(store.current_track, "Testring");
    EXPECT_EQ(store.telemetry_track_file, "Testring.gdb");
}

TEST_F(TelemetryReaderTest, ConvertsRecordedValuesAndComputesTheRowColumns)
{
    TelemetryWriter writer(small_outing_header("Testring.gdb", channels));
    writer.conditions({.aids1 = 5,
                       .aids2 = 64,
                       .aids3 = 2,
                       .rain = 0.25f,
                       .track_dampness = 0.5f,
                       .air_temp_kelvin = 293.5f,
                       .track_temp_kelvin = 305});
    auto values = [&](float time, float deflection) {
        return sample_values(channels, {
                                           {"time", time},
                                           {"x", 1},
                                           {"yaw", 0.5f},
                                           {"steering", 0.2f},
                                           {"unfiltered steering", 0.4f},
                                           {"throttle", 0.3f},
                                           {"unfiltered throttle", 0},
                                           {"brake", 0.7f},
                                           {"fl tyre left temp", 350},
                                           {"fl tyre center temp", 360},
                                           {"fl tyre right temp", 340},
                                           {"fr tyre left temp", 330},
                                           {"fr tyre center temp", 345},
                                           {"fr tyre right temp", 336},
                                           {"fl undertray ride height", 0.04f},
                                           {"fr undertray ride height", 0.05f},
                                           {"rl suspension deflection", deflection},
                                           {"rl wheelspin", 70},
                                           {"rr wheelspin", 64},
                                           {"gear and wheel legality", 0x35},
                                       });
    };
    writer.sample(values(1.0f, 0.020f));
    writer.sample(values(1.5f, 0.025f));
    load(test.save(writer));

    ASSERT_EQ(store.at(1, 1), 2.0f);
    EXPECT_FLOAT_EQ(cell(1, 2, "yaw"), 0.5f * 57.29578f);
    EXPECT_FLOAT_EQ(cell(1, 2, "steering"), 20);
    EXPECT_FLOAT_EQ(cell(1, 2, "brake"), 70);
    EXPECT_FLOAT_EQ(cell(1, 2, "unfiltered steering"), 0.4f);  // kept as read
    EXPECT_FLOAT_EQ(cell(1, 2, "fl tyre center temp"), 87);
    EXPECT_FLOAT_EQ(cell(1, 2, "fl tyre crown temp"), 15);    // 360 - (350 + 340) / 2
    EXPECT_FLOAT_EQ(cell(1, 2, "fl tyre camber temp"), -10);  // right - left
    EXPECT_FLOAT_EQ(cell(1, 2, "fr tyre camber temp"), -6);   // left - right
    EXPECT_FLOAT_EQ(cell(1, 2, "fr tyre average temp"), 64);
    EXPECT_FLOAT_EQ(cell(1, 2, "front ride height"), 45);
    EXPECT_FLOAT_EQ(cell(1, 1, "damper velocity rear lh"), 20);  // from 0 over the first second
    EXPECT_FLOAT_EQ(cell(1, 2, "damper velocity rear lh"), 10);  // 5 mm in 0.5 s
    EXPECT_FLOAT_EQ(cell(1, 2, "rear wheel speed differential"), 6);
    EXPECT_FLOAT_EQ(cell(1, 2, "steer ratio"), 50);
    EXPECT_FLOAT_EQ(cell(1, 2, "throttle ratio"), 3000 / 0.01f);  // no unfiltered throttle: 0.01
    EXPECT_FLOAT_EQ(cell(1, 2, "rain"), 25);
    EXPECT_FLOAT_EQ(cell(1, 2, "track dampness"), 50);
    EXPECT_FLOAT_EQ(cell(1, 2, "air temp"), 20.5f);
    EXPECT_FLOAT_EQ(cell(1, 2, "track temp"), 32);
    EXPECT_EQ(cell(1, 2, "aids1"), 5);
    EXPECT_EQ(cell(1, 2, "aids2"), 64);
    EXPECT_EQ(cell(1, 2, "aids3"), 2);
    EXPECT_EQ(cell(1, 2, "gear"), 3);  // from the legality byte's first byte
}

TEST_F(TelemetryReaderTest, RatioColumnsAreZeroWithoutTheUnfilteredChannels)
{
    channels = {"Elapsed Time (s)", "Pos X (m)", "Steering", "Throttle", "Gear And Wheel Legality"};
    TelemetryWriter writer(small_outing_header("Testring.gdb", channels));
    writer.sample(std::vector<float>{1, 2, 0.5f, 0.5f, 0});
    load(test.save(writer));
    EXPECT_EQ(cell(1, 1, "steer ratio"), 0);
    EXPECT_EQ(cell(1, 1, "throttle ratio"), 0);
}

TEST_F(TelemetryReaderTest, DataEndsAtTheFirstRowWhoseEndTestSumsToZero)
{
    TelemetryWriter writer = outing(2);
    writer.sample(sample_values(channels, {{"fl tyre left temp", 300}}));  // temperatures take no part
    writer.sample(sample(1.0f));
    load(test.save(writer));
    EXPECT_EQ(store.at(1, 1), 2.0f);

    // A first row that sums to 0: an outing without rows, which says so.
    TelemetryWriter empty(small_outing_header("Testring.gdb", channels));
    empty.sample(sample_values(channels, {}));
    empty.sample(sample(1.0f));
    load(test.save(empty, "empty.spt"));
    ASSERT_EQ(store.block_type[3], block_outing);
    EXPECT_EQ(store.at(3, 1), 0.0f);
}

TEST_F(TelemetryReaderTest, RefusesVersionsBelowPointZeroFourAndReadsPointZeroFive)
{
    TelemetryHeader old_header = small_outing_header();
    old_header.version = 0.04f;  // widens to 0.0399999991
    TelemetryWriter old_file(old_header);
    old_file.sample(sample(1.0f));
    const fs::path old_path = test.save(old_file, "old.spt");
    load(old_path);
    EXPECT_EQ(store.block_count, 0);
    EXPECT_EQ(store.current_track, "(no data loaded)");
    EXPECT_EQ(store.last_telemetry_file_size, 0);  // so a second try says so again
    EXPECT_THAT(window.message_texts(), ElementsAre("The file is not a telemetry file, or one older than version "
                                                    "0.04. It was not loaded.\r\n" +
                                                    old_path.string()));

    load(test.save(outing(2)));  // a length of its own
    EXPECT_EQ(store.block_type[1], block_outing);
}

// Only the very file loaded last is passed over, with a line in the log. The demo outing with
// another driver's name of the same length is an outing of its own, also when it is written over
// the first at its path; a file passed over loads again once another track's data replaced it.
TEST_F(TelemetryReaderTest, OnlyTheFileLoadedLastIsNotLoadedAgain)
{
    const auto [robin, jamie] = demo_outings_of_one_length();

    const fs::path path = test.root.write("sim/telemetry.spt", robin);
    load(path);
    load(path);
    EXPECT_THAT(outing_drivers(), ElementsAre("Robin Hale"));
    EXPECT_THAT(window.priority_calls, ElementsAre("raise", "normal", "raise"));
    EXPECT_THAT(window.busy_changes, ElementsAre(true, false));
    EXPECT_THAT(test.root.read("sim/lapscope/debug.log"),
                HasSubstr(path.string() + " is the outing already loaded; not read again"));

    test.root.write("sim/telemetry.spt", jamie);
    load(path);
    EXPECT_THAT(outing_drivers(), ElementsAre("Robin Hale", "Jamie Cole"));
    load(test.root.write("sim/copy.spt", jamie));  // the same bytes under another name
    EXPECT_THAT(outing_drivers(), ElementsAre("Robin Hale", "Jamie Cole"));

    load(test.save(outing(3, "Otherring.gdb"), "other.spt"));
    load(path);
    EXPECT_EQ(store.current_track, "Marsden Park");
    EXPECT_THAT(outing_drivers(), ElementsAre("Jamie Cole"));
    EXPECT_TRUE(window.messages.empty());
}

// The simulator renames its next outing, of the same length, over the path just as a load opens
// it: the outing shown and the digest that tells it again are both of the file opened, so the
// next outing loads once when the path is loaded again, and then no more.
TEST_F(TelemetryReaderTest, AnOutingWrittenOverThePathAsItIsOpenedLoadsOnceAfterIt)
{
    const auto [robin, jamie] = demo_outings_of_one_length();
    const fs::path path = test.root.write("sim/telemetry.spt", robin);
    const fs::path next = test.root.write("sim/next.spt", jamie);
    TelemetryLoadSeams seams;
    seams.file_opened = [&] { fs::rename(next, path); };

    load_telemetry_file(test.context, path, seams);
    EXPECT_THAT(outing_drivers(), ElementsAre("Robin Hale"));
    load(path);
    load(path);
    EXPECT_THAT(outing_drivers(), ElementsAre("Robin Hale", "Jamie Cole"));
    EXPECT_TRUE(window.messages.empty());
}

// The simulator writes its next outing over the file in place while a load reads it, at the
// open or between the two passes over the records, at once or a few milliseconds after it cut
// the file to nothing: the load reads it again once it is written, so one outing shows, whole
// and once, no box says the file is empty, and loading the path again adds nothing. The load
// stays busy throughout.
TEST_F(TelemetryReaderTest, AnOutingWrittenOverInPlaceDuringTheLoadShowsWholeAndOnce)
{
    const auto [robin, jamie] = demo_outings_of_one_length();
    DemoOutingOptions shorter;
    shorter.driver = demo_reference_driver;
    shorter.flying_laps = 3;
    const std::string kit = make_demo_outing(shorter);
    const struct {
        std::string moment;
        std::string next;
        std::string driver;
        std::optional<std::chrono::milliseconds> after_cut;  // none: written over at once
    } cases[] = {
        {"at the open", jamie, "Jamie Cole", std::nullopt},
        {"between the passes", jamie, "Jamie Cole", std::nullopt},
        {"between the passes", kit, "Kit Moreau", std::nullopt},  // another length, other laps
        {"at the open", jamie, "Jamie Cole", std::chrono::milliseconds(20)},
        {"between the passes", kit, "Kit Moreau", std::chrono::milliseconds(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment + ", " + c.driver);
        store.clear_all_data();
        load(test.root.write("sim/alone.spt", c.next));
        const int laps = lap_count();
        const int values = store.tape_used;
        ASSERT_GT(laps, 0);
        store.clear_all_data();

        const fs::path path = test.root.write("sim/telemetry.spt", robin);
        bool written = false;
        std::jthread writer;
        const auto write_once = [&] {
            if (std::exchange(written, true))
                return;
            if (!c.after_cut)
                return write_over(path, c.next);
            write_over(path, "");
            writer = std::jthread([&] {
                std::this_thread::sleep_for(*c.after_cut);
                write_over(path, c.next);
            });
        };
        std::vector<bool> busy_while_read;
        TelemetryLoadSeams seams;
        seams.file_opened = [&] {
            if (c.moment == "at the open")
                write_once();
        };
        seams.records_scanned = [&] {
            busy_while_read.push_back(store.busy);
            if (c.moment == "between the passes")
                write_once();
        };
        load_telemetry_file(test.context, path, seams);
        EXPECT_THAT(outing_drivers(), ElementsAre(c.driver));
        EXPECT_EQ(lap_count(), laps);
        EXPECT_EQ(store.tape_used, values);
        EXPECT_THAT(busy_while_read, testing::Each(true));
        load(path);
        EXPECT_THAT(outing_drivers(), ElementsAre(c.driver));
        EXPECT_THAT(window.message_texts(), testing::IsEmpty());
    }
}

// A file seen changing while it is read and then written over on every read, or all the time,
// is given up within a few seconds with a message; one cut to nothing and left so is told to be
// empty. The outing of its track loaded before stays as it was, and the memory the reads took is
// given back.
TEST_F(TelemetryReaderTest, AFileSeenChangingIsToldWithinAFewSecondsLeavingTheStoreAsItWas)
{
    const auto [robin, jamie] = demo_outings_of_one_length();
    DemoOutingOptions one_lap;
    one_lap.driver = demo_reference_driver;
    one_lap.flying_laps = 1;
    const std::string kept_changing = "The telemetry file kept changing while it was read (the simulator may "
                                      "still be writing it). It was not loaded.";
    const struct {
        std::string name;
        bool every_read;
        bool every_look;      // while the load waits for the file to stay as it is
        bool cut_to_nothing;  // else written over with the other outing
        std::string text;
    } cases[] = {
        {"written over on every read", true, false, false, kept_changing},
        {"written over all the time", false, true, false, kept_changing},
        {"cut to nothing and left so", false, false, true, "The telemetry file is empty. Nothing was loaded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.clear_all_data();
        window.messages.clear();
        window.busy_changes.clear();
        load(test.root.write("sim/kit.spt", make_demo_outing(one_lap)));
        const TelemetryStore::Checkpoint before = store.checkpoint();
        const int capacity = store.tape_capacity;
        const std::size_t memory = store.sample_tape.capacity();
        const auto loaded_digest = store.last_telemetry_file_digest;

        const fs::path path = test.root.write("sim/telemetry.spt", robin);
        int writes = 0;
        const auto write = [&, &robin = robin, &jamie = jamie] {
            const std::string& outing = ++writes % 2 ? jamie : robin;
            write_over(path, c.cut_to_nothing ? "" : outing);
        };
        // A clock that runs half a second with every pause, so the give-up time comes at once.
        std::chrono::steady_clock::time_point now{};
        TelemetryLoadSeams seams;
        seams.now = [&] { return now; };
        seams.pause = [&](std::chrono::milliseconds) {
            now += std::chrono::milliseconds(500);
            if (c.every_look)
                write();
        };
        seams.records_scanned = [&] {
            if (c.every_read || writes == 0)
                write();
        };

        load_telemetry_file(test.context, path, seams);
        EXPECT_THAT(window.message_texts(), ElementsAre(c.text + "\r\n" + path.string()));
        EXPECT_THAT(test.root.read("sim/lapscope/debug.log"),
                    HasSubstr("telemetry file " + path.string() + ": " + c.text));
        EXPECT_THAT(outing_drivers(), ElementsAre("Kit Moreau"));
        EXPECT_EQ(store.block_count, before.block_count);
        EXPECT_EQ(store.tape_used, before.tape_used);
        EXPECT_EQ(store.channel_count, before.channel_count);
        EXPECT_EQ(store.last_telemetry_file_digest, loaded_digest);
        EXPECT_EQ(store.tape_capacity, capacity);
        EXPECT_EQ(store.sample_tape.capacity(), memory);
        EXPECT_TRUE(std::all_of(store.sample_tape.begin() + store.tape_used + 1, store.sample_tape.end(),
                                [](float value) { return value == 0; }));
        EXPECT_FALSE(store.busy);
        EXPECT_THAT(window.busy_changes, ElementsAre(true, false, true, false));
    }
}

// A FIFO or a folder put at the path once the file there was opened and written over: the read
// again opens it without waiting for a writer, tells what it is and loads nothing.
TEST_F(TelemetryReaderTest, AFifoOrFolderPutAtThePathDuringTheLoadIsToldWhatItIs)
{
    const struct {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::string text;
    } cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "The telemetry file is a FIFO (a named pipe), not a file. Nothing was loaded."},
        {"folder", [](const fs::path& p) { fs::create_directory(p); },
         "The telemetry file is a folder, not a file. Nothing was loaded."},
    };
    const std::string bytes = outing(3).bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.messages.clear();
        const fs::path path = test.root.write("sim/" + c.name + ".spt", bytes);
        TelemetryLoadSeams seams;
        seams.file_opened = [&] {
            if (fs::is_regular_file(path)) {
                write_over(path, bytes);
                fs::remove(path);
                c.make(path);
            }
        };
        load_telemetry_file(test.context, path, seams);
        EXPECT_THAT(window.message_texts(), ElementsAre(c.text + "\r\n" + path.string()));
        EXPECT_EQ(store.block_count, 0);
    }
}

// A file refused at its first four bytes stops the digest taken beside the read at once: a
// sparse 64 GB file is not read to its end.
TEST_F(TelemetryReaderTest, ARefusedFileStopsItsDigest)
{
    TelemetryHeader old_header = small_outing_header();
    old_header.version = 0.03f;
    const fs::path path = test.root.write("sim/huge.spt", TelemetryWriter(old_header).bytes().substr(0, 4));
    fs::resize_file(path, std::uintmax_t{64} << 30);
    std::vector<bool> ends;
    TelemetryLoadSeams seams;
    seams.digest_ended = [&](bool whole) { ends.push_back(whole); };

    load_telemetry_file(test.context, path, seams);
    EXPECT_THAT(window.message_texts(),
                ElementsAre("The file is not a telemetry file, or one older than version 0.04. It was not loaded.\r\n" +
                            path.string()));
    EXPECT_THAT(ends, ElementsAre(false));
}

// Without room for the digest's thread the digest is taken after the read, and kept: the outing
// loads, and loads once.
TEST_F(TelemetryReaderTest, ALoadWhoseDigestThreadCannotStartTakesItsDigestItself)
{
    const fs::path path = test.root.write("sim/telemetry.spt", make_demo_outing({}));
    TelemetryLoadSeams seams;
    seams.start_thread = [](ThreadBody) -> std::jthread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    load_telemetry_file(test.context, path, seams);
    load_telemetry_file(test.context, path, seams);
    EXPECT_THAT(outing_drivers(), ElementsAre("Robin Hale"));
    EXPECT_GT(lap_count(), 0);
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(TelemetryReaderTest, AFileOfAnotherTrackStartsANewDataSet)
{
    load(test.save(outing(2)));
    store.reference_lap = 2;
    load(test.save(outing(3, "Otherring.gdb"), "other.spt"));
    EXPECT_EQ(store.current_track, "Otherring");
    EXPECT_EQ(store.map_track_name, "Otherring");
    EXPECT_EQ(store.reference_lap, 0);
    EXPECT_TRUE(store.new_data_loaded);
    ASSERT_EQ(store.block_type[1], block_outing);
    EXPECT_EQ(store.at(1, 1), 3.0f);
    EXPECT_THAT(get_field_value(store.block_desc[1], "TRACK"), "Otherring.gdb");
}

TEST_F(TelemetryReaderTest, UnmasksTimingMarksAndCutsLapsNumberedFromTwo)
{
    TelemetryWriter writer = outing(50);
    ASSERT_NE(writer.timing_key(), 0);
    writer.lap_mark(10.0f);  // the out-lap: no sectors, dropped
    writer.sector_mark(1, 38.1f);
    writer.sector_mark(2, 65.25f);
    writer.lap_mark(93.456f);
    writer.sector_mark(1, 120.0f);
    writer.sector_mark(2, 150.5f);
    writer.lap_mark(180.0f);
    load(test.save(writer));

    ASSERT_EQ(store.block_type[2], block_lap);
    ASSERT_EQ(store.block_type[3], block_lap);
    EXPECT_EQ(store.block_parent[2], 1);
    EXPECT_EQ(store.at(2, 0), 3.0f);  // lap 2 was the out-lap
    EXPECT_FLOAT_EQ(store.at(2, 1), 10.0f);
    EXPECT_FLOAT_EQ(store.at(2, 2), 93.456f);
    EXPECT_FLOAT_EQ(store.at(2, 3), 28.1f);
    EXPECT_FLOAT_EQ(store.at(2, 4), 55.25f);
    EXPECT_THAT(store.block_desc[2], testing::StartsWith("LAPTIME=1.23.456 SECTOR1=0.28.100 SECTOR2=0.55.250"));
    EXPECT_EQ(store.at(3, 0), 4.0f);
    EXPECT_FLOAT_EQ(store.at(3, 2) - store.at(3, 1), 86.544f);
}

TEST_F(TelemetryReaderTest, DescribesTheOutingWithItsDriverTrackCarAndMachine)
{
    load(test.save(outing(1)));
    const std::string& text = store.block_desc[1];
    EXPECT_THAT(text, testing::StartsWith("DRIVER=Test Driver TRACK=Testring.gdb DATE="));
    EXPECT_THAT(text, testing::MatchesRegex(".* DATE=[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2} VEH=.*"));
    EXPECT_THAT(text, HasSubstr(" VEH=Vantor GT2 Kestrel TYRE="));
    EXPECT_THAT(text, HasSubstr(" TER=vantor_physics.ini VERSION=2002.58 NTID=00A0C914C829 DSID=-1530301729"));
    EXPECT_FALSE(get_field_value(text, "TYRE").empty());

    // An unknown tyre checksum leaves the tyre empty and the car unknown.
    TelemetryHeader header = small_outing_header("Testring.gdb", channels);
    header.tyre_checksum = 1;
    TelemetryWriter writer(header);
    writer.sample(sample(1.0f));
    writer.sample(sample(1.5f));
    load(test.save(writer, "unknown.spt"));
    EXPECT_THAT(store.block_desc[3], HasSubstr(" VEH=unknown TYRE= TER=vantor_physics.ini"));

    const std::string log = test.root.read("sim/lapscope/debug.log");
    EXPECT_THAT(log, HasSubstr(": reading from telemetry file\r\n"));
    EXPECT_THAT(log, HasSubstr(": tyre_checksum= 730214  kestrel_medium.tbc\r\n"));
    EXPECT_THAT(log, HasSubstr(": tyre_checksum= 1  kestrel_medium.tbc\r\n"));
}

TEST_F(TelemetryReaderTest, CutsLongNamesToTheirFirst255BytesAndLogsIt)
{
    TelemetryHeader header = small_outing_header("Testring.gdb", channels);
    header.driver = std::string(1'000'000, 'D');
    header.channels[10] = std::string(300, 'c');
    TelemetryWriter writer(header);
    writer.sample(sample(1.0f));
    const fs::path file = test.save(writer);

    load(file);

    ASSERT_GE(store.block_count, 1);
    EXPECT_THAT(store.block_desc[1], testing::StartsWith("DRIVER=" + std::string(255, 'D') + " TRACK=Testring.gdb "));
    EXPECT_EQ(column_names(1)[10], std::string(255, 'c'));
    const std::string log = test.root.read("sim/lapscope/debug.log");
    EXPECT_THAT(log, HasSubstr(": driver name in " + file.string() + " cut to its first 255 of 1000000 bytes\r\n"));
    EXPECT_THAT(log, HasSubstr(": channel name in " + file.string() + " cut to its first 255 of 300 bytes\r\n"));
}

TEST_F(TelemetryReaderTest, ShowsProgressAndClearsBusyAtTheEnd)
{
    TelemetryWriter writer(small_outing_header("Testring.gdb", channels));
    writer.conditions({});  // a record before the first row refreshes the display at 0 rows
    for (int i = 1; i <= 100; ++i)
        writer.sample(sample(0.02f * i));
    load(test.save(writer));
    EXPECT_THAT(window.progress_visibility, ElementsAre(true, false));
    EXPECT_THAT(window.pauses_ms, ElementsAre(10));
    EXPECT_THAT(window.priority_calls, ElementsAre("raise", "normal"));
    EXPECT_FALSE(store.busy);
    ASSERT_GE(window.progress_captions.size(), 3u);
    EXPECT_EQ(window.progress_captions[0], "Loading Telemetry ...");
    EXPECT_EQ(window.progress_captions[1], "Loading Telemetry...");
    EXPECT_EQ(window.progress_captions[2], "Loading Telemetry...%");
    EXPECT_EQ(window.progress_captions.back(), "Calculating...");
    // Refreshed at 40 and 80 rows; a small file soon shows 100 percent.
    EXPECT_THAT(window.progress_captions, testing::Contains("Loading Telemetry...100%"));
    EXPECT_EQ(window.progress.calls_of("filled_box").back().colour, rgb(255, 0, 0));
}

// Speed and distance come from the positions and times of the rows as they are stored; the first
// row, with no earlier one, takes the second's speed.
TEST_F(TelemetryReaderTest, GivesEachRowItsSpeedAndDistance)
{
    load(test.save(outing(3)));  // x = 1, 2, 3 m at z = 5 m, 0.02 s apart
    const double first_step = std::sqrt(1.0 + 25.0);
    const double mph_per_metre_per_second = 2.2371365;
    EXPECT_FLOAT_EQ(cell(1, 1, "distance"), static_cast<float>(first_step));
    EXPECT_FLOAT_EQ(cell(1, 3, "distance"), static_cast<float>(first_step + 2));
    EXPECT_FLOAT_EQ(cell(1, 2, "velocity"), static_cast<float>(mph_per_metre_per_second * 1 / (0.04f - 0.02f)));
    EXPECT_FLOAT_EQ(cell(1, 1, "velocity"), cell(1, 2, "velocity"));
}

// Every 40 rows the display is refreshed, but only a caption or bar that looks different is
// drawn again: the bar's colour or its length in whole pixels.
TEST_F(TelemetryReaderTest, RedrawsTheProgressOnlyWhereItLooksDifferent)
{
    load(test.save(outing(4000)));
    const std::vector<SurfaceCall> bars = window.progress.calls_of("filled_box");
    ASSERT_GE(bars.size(), 2u);
    const auto pixels = [&](const SurfaceCall& bar) {
        return std::lround(bar.args[2] * window.progress.pixel_width() / 100);
    };
    for (size_t i = 1; i < bars.size(); ++i)
        EXPECT_TRUE(bars[i].colour != bars[i - 1].colour || pixels(bars[i]) != pixels(bars[i - 1])) << i;
    EXPECT_LT(bars.size(), 4000u / 40);
    EXPECT_EQ(bars.back().colour, rgb(255, 0, 0));
    std::vector<std::string> shares;
    std::copy_if(window.progress_captions.begin(), window.progress_captions.end(), std::back_inserter(shares),
                 [](const std::string& caption) { return caption.ends_with("%"); });
    EXPECT_EQ(shares.back(), "Loading Telemetry...100%");
    EXPECT_EQ(std::adjacent_find(shares.begin(), shares.end()), shares.end());
}

// Scratch files go to a private folder that is removed again; nothing named _bin.tmp is
// written, so a user's file of that name in the current folder is left alone.
TEST_F(TelemetryReaderTest, LeavesNoScratchFilesBehind)
{
    const fs::path temporary = test.root.path() / "tmp";
    const fs::path work = test.root.path() / "work";
    fs::create_directories(temporary);
    fs::create_directories(work);
    test.root.write("work/_bin.tmp", "the user's own file");
    const char* old_tmpdir = std::getenv("TMPDIR");
    const std::string saved_tmpdir = old_tmpdir ? old_tmpdir : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    {
        const InCurrentFolder in_work(work);
        TelemetryWriter writer = outing(20);
        writer.sector_mark(1, 0.1f);
        writer.sector_mark(2, 0.2f);
        writer.lap_mark(0.3f);
        load(test.save(writer));
    }
    old_tmpdir ? setenv("TMPDIR", saved_tmpdir.c_str(), 1) : unsetenv("TMPDIR");
    ASSERT_EQ(store.block_type[2], block_lap);
    EXPECT_TRUE(fs::is_empty(temporary));
    EXPECT_EQ(test.root.read("work/_bin.tmp"), "the user's own file");
    std::vector<std::string> program_files;
    for (const auto& entry : fs::directory_iterator(test.program_folder))
        program_files.push_back(entry.path().filename().string());
    EXPECT_THAT(program_files, ElementsAre("debug.log"));
}

// A box may wait long, and the program may be killed meanwhile: the extracted files are gone
// before it opens.
TEST_F(TelemetryReaderTest, NoScratchFolderIsLeftWhileARefusalIsShown)
{
    const fs::path temporary = test.root.path() / "tmp";
    fs::create_directories(temporary);
    const char* old_tmpdir = std::getenv("TMPDIR");
    const std::string saved_tmpdir = old_tmpdir ? old_tmpdir : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    std::vector<bool> scratch_gone;
    window.on_message_box = [&] { scratch_gone.push_back(fs::is_empty(temporary)); };

    const std::string whole = outing(0).bytes();
    load(test.root.write("sim/cut.spt", whole.substr(0, whole.size() - 10)));

    old_tmpdir ? setenv("TMPDIR", saved_tmpdir.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_THAT(window.message_texts(), ElementsAre(HasSubstr("It was not loaded.")));
    EXPECT_THAT(scratch_gone, ElementsAre(true));
}

// The box counts the laps stored: the out-lap's mark, without sector marks, makes none.
TEST_F(TelemetryReaderTest, ATruncatedFileEndsItsDataWhereItEndsAndSaysSo)
{
    const auto cut_after = [&](int marked_laps) {
        TelemetryWriter writer = outing(10);
        writer.lap_mark(0.1f);  // the out-lap
        if (marked_laps == 2) {
            writer.sector_mark(1, 0.13f);
            writer.sector_mark(2, 0.16f);
            writer.lap_mark(0.2f);
        }
        writer.sample(sample(0.22f));
        writer.sample(sample(0.24f));
        const std::string whole = writer.bytes();
        return whole.substr(0, whole.size() - 7);
    };
    const struct {
        std::string bytes;
        std::string text;
        float rows;
        int laps;
    } cases[] = {
        {outing(10).bytes().substr(0, outing(10).bytes().size() - 7),
         "The telemetry file was cut short before its first lap ended. No lap was loaded; the outing is listed "
         "without laps.",
         9, 0},
        {cut_after(1),
         "The telemetry file was cut short before its first lap ended. No lap was loaded; the outing is listed "
         "without laps.",
         11, 0},
        {cut_after(2), "The telemetry file was cut short after its first lap. That lap was loaded.", 11, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        TelemetryTestContext fresh;
        const fs::path path = fresh.root.write("sim/cut.spt", c.bytes);
        load_telemetry_file(fresh.context, path);
        ASSERT_EQ(fresh.store.block_type[1], block_outing);
        EXPECT_EQ(fresh.store.at(1, 1), c.rows);
        EXPECT_EQ(std::count(fresh.store.block_type.begin(), fresh.store.block_type.end(), block_lap), c.laps);
        EXPECT_THAT(fresh.window.message_texts(), ElementsAre(c.text + "\r\n" + path.string()));
    }
}

// The demo outing cut in the middle: the laps it holds whole are loaded, as in the whole
// file, and one box says where it was cut.
TEST_F(TelemetryReaderTest, TheDemoOutingCutShortKeepsItsWholeLaps)
{
    const std::string whole = make_demo_outing({});
    // Each lap's number, start and end.
    const auto laps_of = [](TelemetryStore& loaded) {
        std::vector<std::array<float, 3>> laps;
        for (int b = 1; b <= loaded.block_count; ++b)
            if (loaded.block_type[static_cast<std::size_t>(b)] == block_lap)
                laps.push_back({loaded.at(b, 0), loaded.at(b, 1), loaded.at(b, 2)});
        return laps;
    };
    TelemetryTestContext whole_test;
    load_telemetry_file(whole_test.context, whole_test.root.write("sim/whole.spt", whole));
    ASSERT_TRUE(whole_test.window.messages.empty());

    const fs::path cut = test.root.write("sim/cut.spt", whole.substr(0, whole.size() / 2 + 3));
    load(cut);
    const auto kept = laps_of(store);
    ASSERT_FALSE(kept.empty());
    const auto all = laps_of(whole_test.store);
    ASSERT_GT(all.size(), kept.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.begin()));
    const std::string text = "The telemetry file was cut short after " + std::to_string(kept.size()) +
                             " laps. The laps before its end were loaded.";
    EXPECT_THAT(window.message_texts(), ElementsAre(text + "\r\n" + cut.string()));
    EXPECT_THAT(test.root.read("sim/lapscope/debug.log"), HasSubstr(cut.string() + ": " + text));
}

// What cannot be loaded at all is named with the reason, logged, and changes nothing: a good
// file loads after it as ever. A file cut short before its first lap keeps only its outing.
TEST_F(TelemetryReaderTest, AFileThatCannotBeLoadedIsNamedWithItsReason)
{
    const std::string damaged = "The file is damaged or not a telemetry file. It was not loaded.";
    const std::string not_telemetry = "The file is not a telemetry file, or one older than version 0.04. It was "
                                      "not loaded.";
    // The first bytes of a 1x1 PNG and of a JPEG: the PNG reads as a version and a channel
    // count of over a thousand million, the JPEG as a negative version.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
                          "\0\0\0\nIDATx\x9c"
                          "c\0\x01\0\0\x05\0\x01\r\n-\xb4\0\0\0\0IEND\xae"
                          "B`\x82",
                          67);
    const std::string jpeg("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\xff\xd9", 22);
    // Random bytes, and the same behind the version of a telemetry file, so that the reader
    // goes on to read names and a channel count from them.
    std::mt19937 generator(27);
    std::string random(4096, '\0');
    for (char& byte : random)
        byte = static_cast<char>(generator());
    const std::string versioned_random = TelemetryWriter(TelemetryHeader{}).bytes().substr(0, 4) + random;
    // A header without channels and embedded files that claims the 70 channels of no file.
    TelemetryHeader bare;
    bare.driver = "Test Driver";
    bare.track_file = "Testring.gdb";
    std::string claims_channels = TelemetryWriter(bare).bytes();
    claims_channels[4 + 12 + 13] = 70;
    TelemetryHeader old_header = small_outing_header();
    old_header.version = 0.04f;
    const std::string first_lap = outing(10).bytes();

    const struct {
        std::string name;
        std::string bytes;  // nothing written for the first five
        std::string text;
        int blocks;  // what the store holds after it
    } cases[] = {
        {"missing.spt", "", "The telemetry file was not found. Nothing was loaded.", 0},
        {"folder.spt", "", "The telemetry file is a folder, not a file. Nothing was loaded.", 0},
        {"pipe.spt", "", "The telemetry file is a FIFO (a named pipe), not a file. Nothing was loaded.", 0},
        {"socket.spt", "", "The telemetry file is a socket, not a file. Nothing was loaded.", 0},
        {"device.spt", "", "The telemetry file is a device, not a file. Nothing was loaded.", 0},
        {"empty.spt", "", "The telemetry file is empty. Nothing was loaded.", 0},
        {"notes.spt", "Shopping list: tyres, fuel, a new helmet.\n", damaged, 0},
        {"picture.png.spt", png, damaged, 0},
        {"picture.jpg.spt", jpeg, not_telemetry, 0},
        {"random.spt", random, not_telemetry, 0},  // its first single is negative
        {"versioned_random.spt", versioned_random, damaged, 0},
        {"claims.spt", claims_channels, damaged, 0},
        {"old.spt", TelemetryWriter(old_header).bytes(), not_telemetry, 0},
        {"first_lap.spt", first_lap.substr(0, first_lap.size() - 7),
         "The telemetry file was cut short before its first lap ended. No lap was loaded; the outing is listed "
         "without laps.",
         2},  // the outing and its car setup
    };
    fs::create_directories(test.simulator_folder / "folder.spt");
    ASSERT_EQ(mkfifo((test.simulator_folder / "pipe.spt").c_str(), 0600), 0);
    const UnixSocket socket(test.simulator_folder / "socket.spt");
    fs::create_symlink("/dev/null", test.simulator_folder / "device.spt");
    // Nobody writes these files: each is told at once, with no wait for a writer.
    TelemetryLoadSeams seams;
    seams.pause = [](std::chrono::milliseconds) { ADD_FAILURE() << "waited for a writer"; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.messages.clear();
        const fs::path path = test.simulator_folder / c.name;
        if (c.name == "empty.spt" || !c.bytes.empty())
            test.root.write("sim/" + c.name, c.bytes);
        load_telemetry_file(test.context, path, seams);
        EXPECT_THAT(window.message_texts(), ElementsAre(c.text + "\r\n" + path.string()));
        EXPECT_THAT(test.root.read("sim/lapscope/debug.log"),
                    HasSubstr("telemetry file " + path.string() + ": " + c.text));
        EXPECT_EQ(store.block_count, c.blocks);
        EXPECT_EQ(std::count(store.block_type.begin(), store.block_type.end(), block_lap), 0);
        EXPECT_FALSE(store.busy);
    }
    window.messages.clear();
    load(test.save(outing(2)));
    EXPECT_EQ(store.block_type[3], block_outing);
    EXPECT_TRUE(window.messages.empty());
}

// Each file is refused with a message, and the data loaded before stays as it was, even when
// the refused file belongs to another track.
TEST_F(TelemetryReaderTest, RefusesDamagedFilesAndFilesBeyondTheLimitsLeavingTheStoreAsItWas)
{
    load(test.save(outing(5)));
    const TelemetryStore::Checkpoint before = store.checkpoint();
    const int64_t loaded_length = store.last_telemetry_file_size;

    std::vector<std::string> too_many_channels;
    for (int i = 1; i <= 70; ++i)
        too_many_channels.push_back("Channel " + std::to_string(i));
    TelemetryWriter wide(small_outing_header("Otherring.gdb", too_many_channels));

    TelemetryWriter marked = outing(5, "Otherring.gdb");
    for (int i = 1; i <= 1001; ++i)
        marked.sector_mark(1, static_cast<float>(i));

    // One channel: each sample record takes 9 bytes of file but 32 values of tape.
    channels = {"Elapsed Time (s)"};
    TelemetryWriter crowded(small_outing_header("Otherring.gdb", channels));
    for (int i = 1; i <= 4000; ++i)
        crowded.sample(std::vector<float>{static_cast<float>(i)});

    const std::string header_only = outing(0, "Otherring.gdb").bytes();

    const std::vector<std::pair<std::string, std::string>> files{
        {"wide.spt", wide.bytes()},
        {"marked.spt", marked.bytes()},
        {"crowded.spt", crowded.bytes()},
        {"cut.spt", header_only.substr(0, header_only.size() - 10)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        window.messages.clear();
        load(test.root.write("sim/" + name, bytes));
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_THAT(window.messages[0].text, HasSubstr("It was not loaded."));
        EXPECT_THAT(window.messages[0].text, HasSubstr(name));
        EXPECT_EQ(store.current_track, "Testring");
        EXPECT_EQ(store.block_count, before.block_count);
        EXPECT_EQ(store.tape_used, before.tape_used);
        EXPECT_EQ(store.channel_count, before.channel_count);
        EXPECT_EQ(store.last_telemetry_file_size, loaded_length);
        EXPECT_FALSE(store.busy);
    }
    EXPECT_THAT(window.message_texts(), testing::Each(HasSubstr("It was not loaded.")));
}

TEST_F(TelemetryReaderTest, ARefusedFileIsNamedAsTheUserWroteIt)
{
    const std::string header_only = outing(0).bytes();
    const fs::path path = test.root.write("sim/Br\xC3\xBCnn.spt", header_only.substr(0, header_only.size() - 10));
    load(path);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_THAT(window.messages[0].text, testing::EndsWith("\r\n" + path.parent_path().string() + "/Br\xFCnn.spt"));
}

// The room check counts the blocks a file will store: one per lap mark, not one per timing mark.
TEST_F(TelemetryReaderTest, LoadsOutingsOfOneTrackUntilTheBlockTableIsFull)
{
    constexpr int laps = 333;
    const auto outing_of_laps = [&](int rows) {
        TelemetryWriter writer = outing(rows);
        for (int lap = 1; lap <= laps; ++lap) {
            writer.sector_mark(1, 100.0f * lap - 70);
            writer.sector_mark(2, 100.0f * lap - 40);
            writer.lap_mark(100.0f * lap);
        }
        return writer;
    };
    constexpr int blocks_per_outing = 1 + laps + 1;  // outing, laps, car setup
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        load(test.save(outing_of_laps(n)));
        ASSERT_THAT(window.message_texts(), testing::IsEmpty());
        EXPECT_EQ(store.block_count, n * blocks_per_outing);
    }

    load(test.save(outing_of_laps(7)));
    EXPECT_EQ(store.block_count, 6 * blocks_per_outing);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_THAT(window.messages[0].text, HasSubstr("does not fit beside the data already loaded"));
}

TEST_F(TelemetryReaderTest, AFileBeyondEvenAnEmptyStoreIsToldSo)
{
    load(test.save(outing(5)));
    const int blocks = store.block_count;
    // One channel: each sample record takes 9 bytes of file but 32 values of tape.
    channels = {"Elapsed Time (s)"};
    TelemetryWriter crowded(small_outing_header("Testring.gdb", channels));
    for (int i = 1; i <= 4000; ++i)
        crowded.sample(std::vector<float>{static_cast<float>(i)});
    load(test.save(crowded, "crowded.spt"));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_THAT(window.messages[0].text, HasSubstr("even with no other data loaded"));
    EXPECT_EQ(store.block_count, blocks);
}

TEST_F(TelemetryReaderTest, AFileWithUnknownRecordTypesSkipsThoseBytes)
{
    TelemetryWriter writer = outing(2);
    writer.raw_bytes(std::string{'\x07', '\xff'});
    writer.sample(sample(1.0f));
    load(test.save(writer));
    EXPECT_EQ(store.at(1, 1), 3.0f);
}

}  // namespace
}  // namespace lapscope
