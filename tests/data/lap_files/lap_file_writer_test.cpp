/*
 * Tests saving and loading lap files. SavedLap builds a data set with one outing, a lap with
 * splits and extras, and a car setup block, then saves it with save_lap_file. Tests load those
 * bytes with load_lap_file or load_reference_lap, either into a fresh context or into
 * OtherTrackStore, whose expect_unchanged shows that a refused load left the store alone. A saved
 * file is a checksum line followed by the body it covers. Helpers split off and re-seal that line
 * and read or write four-byte fields at offsets worked out from the body's layout, so a test can
 * change one field and seal the file again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/file_signature.h"
#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/lap_files/lap_file_reader.h"
#include "lapscope/data/lap_files/lap_file_writer.h"
#include "lapscope/data/store/series_block.h"
#include "support/hand_built_store.h"
#include "support/test_data_context.h"

namespace lapscope {
namespace {

// Six channels; the upload detail drops the tyre temperature.
const std::vector<std::string> outing_channels{"time", "distance", "velocity", "throttle", "fl tyre left temp", "gear"};
const std::string setup_text = "FrontWing=5\r\nRearWing=7\r\n";

// The outing's description, with a replaceable VERSION item so tests can vary the version the
// loader sees.
std::string outing_text(const std::string& version_item = "VERSION=2002.58")
{
    return "DRIVER=Robin Hale TRACK=Marsden Park.gdb DATE=13-12-2003 16:20 VEH=Demo Car TYRE=soft TER=demo " +
           version_item + " NTID=1 DSID=2";
}

// One row every 0.25 s from 0.25 s on; `rows` rows in all.
Rows outing_rows(int rows)
{
    Rows result;
    for (int r = 1; r <= rows; ++r) {
        // Row r is at 0.25·r s, so 200 rows reach 50 s and row 20 is at 5 s.
        const float t = r * 0.25f;
        // Distance, velocity, throttle, tyre temperature and gear are simple functions of r, so
        // every row can be recognised after a reload.
        result.push_back({t, 10 * t, 30.0f + r % 7, (r % 10) / 10.0f, 80 + r * 0.01f, 1.0f + r % 5});
    }
    return result;
}

// Lap 7 of a Marsden Park outing, from 10 s to 30 s (splits 7.25 s and 14.5 s), with a setup.
struct SavedLap {
    // Each SavedLap has its own context and program folder.
    TestDataContext data;
    int outing = 0;
    int lap = 0;

    // rows sets the outing's length, and version_item goes into its description.
    explicit SavedLap(int rows = 200, const std::string& version_item = "VERSION=2002.58")
    {
        TelemetryStore& store = data.store;
        store.start_new_data_set("Marsden Park");
        outing = add_outing(store, outing_channels, outing_rows(rows));
        store.block_desc[outing] = outing_text(version_item);
        // Lap number 7, from 10 s to 30 s; a loaded lap gets number 1 instead.
        lap = add_lap(store, outing, 10, 30, 7);
        // Values 3 and 4 of the lap are its two split times.
        store.at(lap, 3) = 7.25f;
        store.at(lap, 4) = 14.5f;
        store.block_desc[lap] = "LAPTIME=0.20.000 SECTOR1=0.07.250 SECTOR2=0.14.500";
        // Loading replaces the first two extras: load_lap_file puts 1 and red, load_reference_lap
        // puts 1 and grey.
        store.block_extra[lap] = {0, 12345, 2, 3, 4, 5, 6};

        // The setup block belongs to the outing, and a zero block number would mean it failed to
        // open. Its values are the text's length, then one value per byte.
        EXPECT_NE(store.open_block(block_car_setup, static_cast<int16_t>(outing), "setup of the outing"), 0);
        store.push_value(static_cast<float>(setup_text.size()));
        for (unsigned char byte : setup_text)
            store.push_value(byte);
    }

    std::string save(int detail = lap_file::all_detail)
    {
        // Saved under Laps in the program folder, which is created first because saving into a
        // missing folder fails.
        const auto path = data.program_folder.path() / "Laps" / "lap.lap";
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(save_lap_file(data.context, path, lap, detail));
        return data.program_folder.read("Laps/lap.lap");
    }
};

std::string body_of(const std::string& file)
{
    // Everything after the first newline, which is the body without its checksum line; with no
    // newline, npos + 1 wraps to 0 and the whole string comes back.
    return file.substr(file.find('\n') + 1);
}

std::string sealed(const std::string& body)
{
    // Rebuilds the checksum line over an edited body so that the file's checksum passes again.
    return "CHECKSUM=" + binary_signature(body) + "\r\n" + body;
}

int32_t long_at(const std::string& bytes, std::size_t offset)
{
    // Copies four bytes at offset in host byte order; offset plus four must lie within bytes.
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
void put_long(std::string& bytes, std::size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}
void put_single(std::string& bytes, std::size_t offset, float value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}
float single_at(const std::string& bytes, std::size_t offset)
{
    float value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Offsets of fields in a lap file's body (after the checksum line).
std::size_t timing_sum_offset(const std::string& body)
{
    // The body opens with a four-byte length and that many text bytes. After one more four-byte
    // field come five singles, and the timing sum follows them.
    return 4 + static_cast<std::size_t>(long_at(body, 0)) + 4 + 5 * 4;
}
std::size_t extra_count_offset(const std::string& body)
{
    // The count of lap extras comes right after the timing sum.
    return timing_sum_offset(body) + 4;
}
std::size_t channel_count_offset(const std::string& body)
{
    // After the extra count come seven four-byte extras, a four-byte field and the lap label,
    // which lead to the length of the lap text.
    const std::size_t lap_text = extra_count_offset(body) + 4 + 7 * 4 + 4 + lap_file::lap_label.size();
    // Skipping that length, the text itself and one more four-byte field lands on the channel
    // count.
    return lap_text + 4 + static_cast<std::size_t>(long_at(body, lap_text)) + 4;
}

// A store that already holds an outing and a lap of another track.
struct OtherTrackStore {
    // A store holding a two-channel outing and one lap of another track, against which refused
    // loads are checked.
    TestDataContext data;
    OtherTrackStore()
    {
        data.store.start_new_data_set("Other Track");
        const int outing = add_outing(data.store, {"time", "speed"}, {{1, 2}, {2, 3}});
        add_lap(data.store, outing, 1, 2);
    }
    void expect_unchanged()
    {
        EXPECT_EQ(data.store.current_track, "Other Track");
        EXPECT_EQ(data.store.block_count, 2);
        // Tape use after the two blocks; a refused load must leave this and the counts as they
        // were.
        EXPECT_EQ(data.store.tape_used, 3 + 2 + 4 + 5);
        EXPECT_EQ(data.store.channel_count, 2);
    }
};

TEST(LapFile, ASavedLapLoadsBackWithItsWindowOfRowsAndItsSetup)
{
    SavedLap saved;
    const std::string file = saved.save();

    TestDataContext data;
    const auto path = data.program_folder.write("lap.lap", file);
    const std::optional<int> lap = load_lap_file(data.context, path);
    // A lap file loads as a lap block followed by its outing, and the lap is block 1.
    ASSERT_EQ(lap, 1);
    const TelemetryStore& store = data.store;
    EXPECT_TRUE(data.window.messages.empty());
    EXPECT_EQ(store.current_track, "Marsden Park");

    // The stored lap number is not used: a loaded lap is lap 1.
    EXPECT_EQ(store.block_type[1], block_lap);
    EXPECT_EQ(store.block_parent[1], 2);
    // The values are lap number 1, start and end times, and the two splits.
    EXPECT_EQ(std::vector<float>({store.at(1, 0), store.at(1, 1), store.at(1, 2), store.at(1, 3), store.at(1, 4)}),
              std::vector<float>({1, 10, 30, 7.25f, 14.5f}));
    EXPECT_EQ(store.block_desc[1], "LAPTIME=0.20.000 SECTOR1=0.07.250 SECTOR2=0.14.500");
    // The first two extras come back as 1 and red, and the rest as saved.
    EXPECT_EQ(store.block_extra[1], (std::array<double, 7>{1, rgb(255, 0, 0), 2, 3, 4, 5, 6}));

    // The outing holds every row from 5 s to 35 s, both ends included.
    EXPECT_EQ(store.block_type[2], block_outing);
    EXPECT_EQ(store.block_desc[2], outing_text());
    const auto rows = series_block(store, 2);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->columns, 6);
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(store.channel_name(static_cast<int>(store.sample_tape[rows->ids + c])), outing_channels[c - 1]);
    // The lap's 10–30 s plus 5 s on each side, in 0.25 s steps: (35 − 5) / 0.25 + 1 = 121 rows.
    ASSERT_EQ(rows->rows, 121);
    const Rows expected = outing_rows(140);
    for (int r = 1; r <= rows->rows; ++r)
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(store.sample_tape[rows->cell(r, c)], expected[static_cast<std::size_t>(r + 18)][c - 1]);

    EXPECT_EQ(store.block_type[3], block_car_setup);
    EXPECT_EQ(store.block_parent[3], 2);
    EXPECT_EQ(store.block_desc[3], "setup of the outing");
    // The setup's first extra is 0, and value 0 holds the text's length, with each byte following
    // as its own value.
    EXPECT_EQ(store.block_extra[3][0], 0.0);
    ASSERT_EQ(store.at(3, 0), static_cast<float>(setup_text.size()));
    for (std::size_t i = 0; i < setup_text.size(); ++i)
        EXPECT_EQ(std::lround(store.at(3, static_cast<int>(i) + 1)), static_cast<unsigned char>(setup_text[i]));
    EXPECT_EQ(store.block_count, 3);
    // The setup bytes end the tape; nothing is stored after them.
    EXPECT_EQ(store.tape_used, store.block_start[3] + static_cast<int>(setup_text.size()));

    // The same lap again joins the same track's data.
    EXPECT_EQ(load_lap_file(data.context, path), 4);
    EXPECT_EQ(store.block_count, 6);
    EXPECT_EQ(store.block_parent[4], 5);
}

TEST(LapFile, SavingTwiceGivesIdenticalFilesSealedByTheirFirstLine)
{
    SavedLap saved;
    const std::string first = saved.save();
    const std::string second = saved.save();
    // Nothing in the file depends on when it was saved.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, sealed(body_of(first)));
    // The first line is CHECKSUM= (9 characters), the signature and a carriage return, 22 bytes
    // before the newline, so the signature is 12 characters long.
    EXPECT_EQ(first.find('\n'), 22u);

    // The stored check sum is the three weighted times added up in the stated order.
    const std::string body = body_of(first);
    const std::size_t sum = timing_sum_offset(body);
    // The three weighted times are the last three singles before the sum.
    EXPECT_EQ(single_at(body, sum),
              timing_check_sum(single_at(body, sum - 12), single_at(body, sum - 8), single_at(body, sum - 4)));
}

TEST(LapFile, UploadDetailKeepsInputChannelsAndThinsRowsByTheOutingsRowRate)
{
    struct Case {
        int outing_rows;  // over a 20 s lap
        int step;
    };
    // Outings of 400, 500 and 800 rows keep every row, every second row and every third row.
    for (const Case& c : {Case{400, 1}, Case{500, 2}, Case{800, 3}}) {
        SCOPED_TRACE(c.outing_rows);
        SavedLap saved(c.outing_rows);
        const std::string file = saved.save(lap_file::upload_detail);

        TestDataContext data;
        ASSERT_EQ(load_lap_file(data.context, data.program_folder.write("lap.lap", file)), 1);
        const auto rows = series_block(data.store, 2);
        ASSERT_TRUE(rows);
        // Five columns remain: the tyre temperature is left out, so gear moves to the fifth.
        ASSERT_EQ(rows->columns, 5);  // the tyre temperature is left out
        EXPECT_EQ(data.store.channel_name(static_cast<int>(data.store.sample_tape[rows->ids + 5])), "gear");
        // The row count is 121 / step rounded up: 121, 61 and 41.
        EXPECT_EQ(rows->rows, (121 + c.step - 1) / c.step);
        for (int r = 1; r <= rows->rows; ++r)
            EXPECT_EQ(data.store.sample_tape[rows->cell(r, 1)], 5.0f + 0.25f * c.step * (r - 1));

        // The end row still has a zero for every column of the outing, before the setup part.
        const std::size_t setup_part = 4 + 4 + 19 + 4 + 4 * setup_text.size() + 4;
        // Just before the setup part, 24 zero bytes are six four-byte zeros, one per outing
        // column, although only five columns are saved; the four bytes before them hold data.
        EXPECT_EQ(file.substr(file.size() - setup_part - 24, 24), std::string(24, '\0'));
        EXPECT_NE(file.substr(file.size() - setup_part - 28, 4), std::string(4, '\0'));
    }
}

TEST(LapFile, AChangedByteIsRefusedByTheChecksumButNotByTheReferenceReader)
{
    SavedLap saved;
    std::string file = saved.save();
    // Flips one bit inside the setup bytes, 40 bytes from the end, and keeps the old checksum
    // line.
    file[file.size() - 40] ^= 0x01;

    OtherTrackStore other;
    const auto path = other.data.program_folder.write("lap.lap", file);
    // The checksum refuses the file with a critical box, and the store is left untouched.
    EXPECT_EQ(load_lap_file(other.data.context, path), std::nullopt);
    EXPECT_EQ(other.data.window.message_texts(),
              std::vector<std::string>{"File fails checksum...\r\n" + path.string() + "\r\nIt cannot be loaded"});
    EXPECT_EQ(other.data.window.messages[0].icon, MessageIcon::critical);
    other.expect_unchanged();

    // The reference reader skips the checksum. Because the lap is from another track, a new data
    // set starts, and the outing is marked as a reference outing with grey as its colour extra.
    const std::optional<int> lap = load_reference_lap(other.data.context, path);
    ASSERT_EQ(lap, 1);  // another track: a new data set
    EXPECT_EQ(other.data.store.block_type[2], block_reference_outing);
    EXPECT_EQ(other.data.store.block_extra[1][1], rgb(100, 100, 100));
    EXPECT_EQ(other.data.store.block_extra[1][0], 1.0);
}

TEST(LapFile, VersionsDecideTheChecksumLineAndTheUpload)
{
    // Each case gives the version item, whether the file keeps its checksum line, whether it
    // loads, and whether the loaded blocks are marked UPLOAD_ALLOWED=NO.
    struct Case {
        std::string version_item;
        bool with_checksum;
        bool loads;
        bool old;
    };
    // clang-format off
    const Case cases[] = {
        {"VERSION=1.39", false, true, true},      {"VERSION=1.5", false, false, true},
        {"VERSION=1.5", true, true, true},        {"VERSION=10.0", true, true, true},
        {"VERSION=10.0", false, false, true},     {"VERSION=2002.58", false, false, false},
        {"VERSION=2002.58", true, true, false},   {"NOVER=1", false, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version_item + (c.with_checksum ? " with checksum" : " without checksum"));
        SavedLap saved(200, c.version_item);
        const std::string file = saved.save();

        OtherTrackStore other;
        // Without the checksum line, only VERSION=1.39 and a description with no VERSION item
        // load; every version except 2002.58, 10.0 included, is marked as not for upload.
        const auto path = other.data.program_folder.write("lap.lap", c.with_checksum ? file : body_of(file));
        const std::optional<int> lap = load_lap_file(other.data.context, path);
        if (!c.loads) {
            EXPECT_EQ(lap, std::nullopt);
            EXPECT_EQ(other.data.window.message_texts(),
                      std::vector<std::string>{"Checksum header missing\r\n" + path.string() + "\r\nCannot load file"});
            other.expect_unchanged();  // tested before the store is emptied for the other track
            continue;
        }
        ASSERT_EQ(lap, 1);
        // For old versions the refusal is appended to both the outing's and the lap's
        // descriptions.
        const std::string refused = c.old ? " UPLOAD_ALLOWED=NO" : "";
        EXPECT_EQ(other.data.store.block_desc[2], outing_text(c.version_item) + refused);
        EXPECT_EQ(other.data.store.block_desc[1], "LAPTIME=0.20.000 SECTOR1=0.07.250 SECTOR2=0.14.500" + refused);
    }
}

TEST(LapFile, TimingThatFailsItsCheckSumIsShownAndReplaced)
{
    SavedLap saved;
    std::string body = body_of(saved.save());
    put_single(body, timing_sum_offset(body), 59.3125f);  // the true sum is 27.5 + 19.03125 + 11.78125

    TestDataContext data;
    // Resealed, so only the timing sum fails and not the file's checksum.
    const auto path = data.program_folder.write("lap.lap", sealed(body));
    ASSERT_EQ(load_lap_file(data.context, path), 1);
    EXPECT_EQ(data.window.message_texts(),
              std::vector<std::string>{
                  "invalid checksum in lap timing data\r\n" + path.string() +
                  "\r\nstored sum 59.3125\r\ncomputed sum 58.3125\r\nThe lap is loaded without its times"});
    // A timing failure gets a plain box rather than a critical one, and the load goes on.
    EXPECT_EQ(data.window.messages[0].icon, MessageIcon::none);
    // The lap number stays 1; the start time becomes 0, and the end time and both splits become
    // 99999.
    EXPECT_EQ(std::vector<float>({data.store.at(1, 0), data.store.at(1, 1), data.store.at(1, 2), data.store.at(1, 3),
                                  data.store.at(1, 4)}),
              std::vector<float>({1, 0, 99999, 99999, 99999}));
}

TEST(LapFile, EachSetupPartOfTheTrailerBecomesASetupBlock)
{
    SavedLap saved;
    std::string body = body_of(saved.save());
    // One setup part without the end mark: four-byte fields, the 19-byte description, and four
    // bytes per setup byte.
    const std::size_t part = 4 + 4 + 19 + 4 + 4 * setup_text.size();
    const std::size_t end_mark = body.size() - 4;
    // A copy of the last setup part is inserted just before the four-byte end mark.
    body.insert(end_mark, body.substr(end_mark - part, part));

    TestDataContext data;
    ASSERT_EQ(load_lap_file(data.context, data.program_folder.write("lap.lap", sealed(body))), 1);
    // The blocks are the lap, its outing and two setup blocks.
    ASSERT_EQ(data.store.block_count, 4);
    for (int setup : {3, 4}) {
        EXPECT_EQ(data.store.block_type[setup], block_car_setup);
        EXPECT_EQ(data.store.block_parent[setup], 2);
    }
}

TEST(LapFile, DamagedFilesAreRefusedInOneBoxAndLeaveTheStoreAsItWas)
{
    SavedLap saved;
    const std::string body = body_of(saved.save());
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // part of the box's text
    };
    std::vector<Case> cases;
    // Every case writes a body with no checksum line, and both readers must name the damage in the
    // damaged-file box.
    cases.push_back({"ends inside the rows", body.substr(0, body.size() / 2), "file ends"});
    cases.push_back({"ends inside the setup part", body.substr(0, body.size() - 10), "file ends"});
    std::string long_text = body;
    put_long(long_text, 0, 501);
    // A counted text longer than 500 characters is refused.
    cases.push_back({"counted text over 500", long_text, "header string too long (501 characters)"});
    std::string many_channels = body;
    put_long(many_channels, channel_count_offset(body), 101);
    cases.push_back({"101 channels", many_channels, "101 channels"});
    std::string many_extras = body;
    put_long(many_extras, extra_count_offset(body), 8);
    // Eight lap extras are refused, one more than a lap holds.
    cases.push_back({"8 extras", many_extras, "8 lap extras"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OtherTrackStore other;
        const auto path = other.data.program_folder.write("lap.lap", c.bytes);
        EXPECT_EQ(load_reference_lap(other.data.context, path), std::nullopt);
        EXPECT_EQ(load_lap_file(other.data.context, path), std::nullopt);
        other.expect_unchanged();
        ASSERT_EQ(other.data.window.messages.size(), 2u);  // one box per load
        const ShownMessage& box = other.data.window.messages.back();
        EXPECT_EQ(box.icon, MessageIcon::critical);
        EXPECT_TRUE(box.text.starts_with("The lap file is damaged:\r\n" + path.string() + "\r\n")) << box.text;
        EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
        // The damaged-file box never carries the stop notice.
        EXPECT_EQ(box.text.find("Must stop now!"), std::string::npos);
    }
}

TEST(LapFile, ALapThatCannotBeSavedIsReportedAndKeepsTheOldFile)
{
    SavedLap saved;
    const std::string good = saved.save();
    const auto path = saved.data.program_folder.path() / "Laps" / "lap.lap";

    // Lap text over 500 characters cannot be saved, the same limit the reader applies.
    saved.data.store.block_desc[saved.lap] = std::string(501, 'x');
    EXPECT_FALSE(save_lap_file(saved.data.context, path, saved.lap, lap_file::all_detail));
    EXPECT_EQ(saved.data.window.message_texts().back(),
              "The lap cannot be saved:\r\nits lap text is longer than 500 characters");
    // The refused save leaves the earlier file untouched.
    EXPECT_EQ(saved.data.program_folder.read("Laps/lap.lap"), good);

    saved.data.store.block_desc[saved.lap] = "LAPTIME=0.20.000";
    const auto nowhere = saved.data.program_folder.path() / "missing" / "lap.lap";
    EXPECT_FALSE(save_lap_file(saved.data.context, nowhere, saved.lap, lap_file::all_detail));
    EXPECT_TRUE(saved.data.window.message_texts().back().starts_with("The lap file cannot be written:\r\n" +
                                                                     nowhere.string()));
    // The save does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
    // One in the current folder is named with the folder.
    EXPECT_FALSE(save_lap_file(saved.data.context, "missing/lap.lap", saved.lap, lap_file::all_detail));
    // The box names the absolute path formed from the current folder.
    EXPECT_TRUE(saved.data.window.message_texts()
                    .back()
                    .starts_with("The lap file cannot be written:\r\n" +
                                 (std::filesystem::current_path() / "missing" / "lap.lap").string()));
    // Nothing but the lap file is left in its folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

// "Brünn" as the file system spells it, and as a box shows it.
TEST(LapFile, BoxesNameTheFileAsTheUserWroteIt)
{
    SavedLap saved;
    const std::string body = body_of(saved.save());
    const std::filesystem::path folder = saved.data.program_folder.path();
    // Boxes show the folder in the one-byte spelling, while the file is written and opened through
    // the two-byte spelling.
    const std::string shown_folder = folder.string() + "/Br\xFCnn";

    // Half a body is enough for the damaged-file box.
    saved.data.program_folder.write("Br\xC3\xBCnn/lap.lap", body.substr(0, body.size() / 2));
    EXPECT_EQ(load_lap_file(saved.data.context, folder / "Br\xC3\xBCnn" / "lap.lap"), std::nullopt);
    EXPECT_TRUE(saved.data.window.message_texts().back().starts_with("The lap file is damaged:\r\n" + shown_folder +
                                                                     "/lap.lap\r\n"));

    // A short lap text makes the next save fail only because of the missing folder.
    saved.data.store.block_desc[saved.lap] = "LAPTIME=0.20.000";
    const auto nowhere = folder / "Br\xC3\xBCnn" / "missing" / "lap.lap";
    EXPECT_FALSE(save_lap_file(saved.data.context, nowhere, saved.lap, lap_file::all_detail));
    EXPECT_TRUE(saved.data.window.message_texts().back().starts_with("The lap file cannot be written:\r\n" +
                                                                     shown_folder + "/missing/lap.lap\r\n"));
}

TEST(LapFile, ALapOfTheLoadedTrackJoinsItsData)
{
    SavedLap saved;
    const std::string file = saved.save();
    const int blocks = saved.data.store.block_count;

    const auto path = saved.data.program_folder.write("copy.lap", file);
    // A lap of the loaded track joins the existing data set, and the returned lap is the first new
    // block.
    ASSERT_EQ(load_reference_lap(saved.data.context, path), blocks + 1);
    EXPECT_EQ(saved.data.store.current_track, "Marsden Park");
    // The lap, its outing and the setup make three new blocks.
    EXPECT_EQ(saved.data.store.block_count, blocks + 3);
    // The existing outing's description is left unchanged.
    EXPECT_EQ(saved.data.store.block_desc[saved.outing], outing_text());
}

}  // namespace
}  // namespace lapscope
