/*
 * Tests ranking identifiers and the ranking page. ranking_guid looks a name up in a fixed table
 * regardless of case, and ranking_track_guid first reduces an outing's track text to its name key.
 * url_encode escapes query values. open_ranking_page builds the address it opens from the loaded
 * track and the saved user. lap_path_signature folds a lap's weighted x and z samples into one
 * integer.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "lapscope/data/ranking/endpoints.h"
#include "lapscope/data/ranking/lap_path_signature.h"
#include "lapscope/data/ranking/ranking_guid.h"
#include "lapscope/data/ranking/ranking_page.h"
#include "lapscope/data/text/url_encoding.h"
#include "support/hand_built_store.h"
#include "support/test_data_context.h"

namespace lapscope {
namespace {

// The identifier the table holds for the name key "marsdenpark".
constexpr char marsden_park_guid[] = "22222222-2222-2222-2222-000000000001";

// Only whole table keys match, in any case; trailing blanks are kept, and display names or
// blank-free forms of other keys give zero_ranking_guid.
TEST(RankingGuid, LooksUpTracksAndCarsInAnyCaseAndNothingElse)
{
    struct Case {
        const char* name;
        const char* guid;
    };
    // clang-format off
    const Case cases[] = {
        {"marsdenpark", marsden_park_guid},
        {"MarsdenPARK", marsden_park_guid},
        {"Vantor GT2 Kestrel", "11111111-1111-1111-1111-000000000001"},
        {"VANTOR GT2 KESTREL (1.2)", "11111111-1111-1111-1112-000000000018"},
        {"Great Britain", zero_ranking_guid},  // a display name, not a name key
        {"marsdenpark ", zero_ranking_guid},   // no trimming
        {"vantorgt2kestrel", zero_ranking_guid},
        {"", zero_ranking_guid},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ranking_guid(c.name), c.guid) << '"' << c.name << '"';
}

TEST(RankingGuid, AnOutingsTrackIsLookedUpByItsNameKey)
{
    // The track file's name with or without ".gdb" in any case, and with or without its blank, all
    // give the identifier of the key "marsdenpark".
    for (const char* track : {"Marsden Park.gdb", "marsden park.GDB", "Marsden Park", "marsdenpark"})
        EXPECT_EQ(ranking_track_guid(track), marsden_park_guid) << track;
    EXPECT_EQ(ranking_track_guid("Monaco.gdb"), ranking_guid("monaco"));
    EXPECT_EQ(ranking_track_guid("Nowhere.gdb"), zero_ranking_guid);
    EXPECT_EQ(ranking_track_guid(""), zero_ranking_guid);
}

TEST(RankingGuid, TwoNamesOfOneCircuitShareItsIdentifier)
{
    EXPECT_EQ(ranking_guid("USA"), ranking_guid("unitedstates"));
    EXPECT_NE(ranking_guid("usa"), zero_ranking_guid);
}

TEST(RankingGuid, TableKeysAreUniqueLowerCaseAndIdentifiersWellFormed)
{
    // The table has 56 rows; each key must appear once and in lower case. Each identifier must be
    // 36 characters with dashes at 8, 13, 18 and 23 and digits or upper-case A to F everywhere
    // else.
    const auto table = ranking_guid_table();
    EXPECT_EQ(table.size(), 56u);
    std::set<std::string_view> keys;
    for (const RankingGuidRow& row : table) {
        EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
        for (char c : row.key)
            EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << row.key;
        ASSERT_EQ(row.guid.size(), 36u) << row.key;
        for (size_t i = 0; i < row.guid.size(); ++i) {
            const char c = row.guid[i];
            if (i == 8 || i == 13 || i == 18 || i == 23)
                EXPECT_EQ(c, '-') << row.guid;
            else
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << row.guid;
        }
    }
}

TEST(UrlEncode, KeepsUnreservedAndEscapesEverythingElse)
{
    EXPECT_EQ(url_encode("Az09-_.~"), "Az09-_.~");
    EXPECT_EQ(url_encode("a b&c=d?#/%+"), "a%20b%26c%3Dd%3F%23%2F%25%2B");
    // A byte above 127 is escaped as it stands, one "%XX" in upper-case hex.
    EXPECT_EQ(url_encode("Jos\xE9"), "Jos%E9");
}

struct RankingPage : testing::Test {
    TestDataContext t;
    void save_user(const std::string& name)
    {
        // Stores the user name where open_ranking_page reads it for the driverID value.
        t.settings.save(ranking_user_setting::section, ranking_user_setting::user_name, name);
    }
    // The built-in address the page opens once a track is loaded.
    std::string track_table() const { return builtin_setting(t.settings, "track_table_url"); }
};

TEST_F(RankingPage, WithNothingLoadedOpensTheHomePageEvenWithAUserSaved)
{
    save_user("ann@example.com");
    // current_track is empty here, so the home page opens and the saved user is not used.
    open_ranking_page(t.context);
    ASSERT_EQ(t.window.opened_addresses.size(), 1u);
    EXPECT_EQ(t.window.opened_addresses[0], builtin_setting(t.settings, "home_url"));
}

TEST_F(RankingPage, OpensTheTrackTableForTheLoadedTrackWithTheUserEncoded)
{
    t.store.current_track = "Marsden Park";
    // The "&", "=" and "@" in the name are escaped, so the name cannot add query fields.
    save_user("ann&x=1@example.com");
    open_ranking_page(t.context);
    ASSERT_EQ(t.window.opened_addresses.size(), 1u);
    EXPECT_EQ(t.window.opened_addresses[0],
              track_table() + "?trackGUID=" + marsden_park_guid + "&driverID=ann%26x%3D1%40example.com");
}

TEST_F(RankingPage, UnknownTrackAndNoSavedUserGiveZeroIdentifierAndEmptyDriver)
{
    // A track without a table row gives zero_ranking_guid, and with no saved user the driverID
    // value is left empty.
    t.store.current_track = "Nowhere Ring";
    open_ranking_page(t.context);
    ASSERT_EQ(t.window.opened_addresses.size(), 1u);
    EXPECT_EQ(t.window.opened_addresses[0], track_table() + "?trackGUID=" + zero_ranking_guid + "&driverID=");
}

TEST_F(RankingPage, SaysInABoxWhenNoBrowserCouldBeStarted)
{
    // The test window starts a browser by default, so no message appears.
    open_ranking_page(t.context);
    EXPECT_TRUE(t.window.messages.empty());

    t.window.browser_starts = false;
    open_ranking_page(t.context);
    ASSERT_EQ(t.window.messages.size(), 1u);
    EXPECT_EQ(t.window.messages[0].text,
              "No web browser could be started to show\r\n" + builtin_setting(t.settings, "home_url"));
}

// A lap over every row of an outing with the columns time, x and z.
struct PathLap {
    TelemetryStore store;
    int lap = 0;
    explicit PathLap(const std::vector<std::pair<float, float>>& xz)
    {
        store.start_new_data_set("Marsden Park");
        Rows rows;
        float time = 1;
        for (auto [x, z] : xz)
            rows.push_back({time++, x, z});
        const int outing = add_outing(store, {"time", "x", "z"}, rows);
        // The rows have times 1, 2, 3 and so on, and the lap runs from 0.5 to one past the last
        // time, so it covers every row.
        lap = add_lap(store, outing, 0.5f, time);
    }
};

TEST(LapPathSignature, FoldsWeightedRoundedSamplesXFirstThenZ)
{
    // Weights 1, 1.5, 2.25, 3.375: 0.5 -> 0, 1.5 -> 2, 4.5 -> 4 (halves to even), 0 -> 0.
    PathLap lap({{0.5f, 2.0f}, {1.0f, 0.0f}});
    EXPECT_EQ(lap_path_signature(lap.store, lap.lap), 6);
    // A second call gives the same value, so the signature carries no state between calls.
    EXPECT_EQ(lap_path_signature(lap.store, lap.lap), 6);

    // The same values with x and z swapped: 2, 0, 1.125 -> 1, 3.375 -> 3.
    PathLap swapped({{2.0f, 0.5f}, {0.0f, 1.0f}});
    // 2 ^ 0 ^ 1 ^ 3 is 0, while a sum would give 6, so the rounded terms combine by exclusive or.
    EXPECT_EQ(lap_path_signature(swapped.store, swapped.lap), 0);
}

TEST(LapPathSignature, IsTheAbsoluteValueWithHalvesRoundedToEven)
{
    PathLap lap({{-2.5f, 0.0f}});  // -2, not -3
    EXPECT_EQ(lap_path_signature(lap.store, lap.lap), 2);
}

TEST(LapPathSignature, WeightFallsBackToTheFirstAboveTheBound)
{
    // The 13th weight would be 1.5^12 = 129.7 > 100, so it is 1 again.
    std::vector<std::pair<float, float>> xz(13, {0.0f, 0.0f});
    xz.back().first = 7.0f;
    PathLap lap(xz);
    // Only the 13th x sample is nonzero; its weight of 1 gives 7, and the twelve zero z samples
    // add nothing.
    EXPECT_EQ(lap_path_signature(lap.store, lap.lap), 7);
}

TEST(LapPathSignature, EmptyLapAndHugeSamplesGiveNoFault)
{
    PathLap empty({});
    // A lap without samples gives 0.
    EXPECT_EQ(lap_path_signature(empty.store, empty.lap), 0);

    // Beyond the 32-bit range the product is held at its end instead of overflowing.
    PathLap huge({{-3e38f, 0.0f}});
    EXPECT_EQ(lap_path_signature(huge.store, huge.lap), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace lapscope
