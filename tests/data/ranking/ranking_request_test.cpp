/*
 * Checks the ranking upload from both ends: parsing the server's STATUS reply into code, message
 * and extra text, taking a remote path out of that extra, and turning lap times, locales and
 * random fractions into request fields. It also checks the valcode and lapuid proofs and builds a
 * request from a lap kept in a hand-built telemetry store. The fixture writes description strings
 * for an outing and its lap, and make_ranking_request reads both descriptions together with the
 * lap's samples. ranking_request_address then turns the request into a query string whose key
 * order and encoding are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "lapscope/data/ranking/ranking_guid.h"
#include "lapscope/data/ranking/ranking_proof.h"
#include "lapscope/data/ranking/ranking_reply.h"
#include "lapscope/data/ranking/ranking_request.h"
#include "support/hand_built_store.h"
#include "support/test_data_context.h"

namespace lapscope {
namespace {

// Each case pairs a raw reply body with the code, message and extra it must parse to.
TEST(RankingReply, StatusCodeMessageAndExtra)
{
    struct Case {
        const char* body;
        const char* code;
        const char* message;
        const char* extra;
    };
    // The cases trace the parser's rules. Space around the whole body is trimmed, and only the
    // first STATUS: counts, so a second one stays in the message. Text after the first # is the
    // extra, with the spaces around the # left in place. The character after the code is skipped
    // as its separator, so "STATUS::odd" gives code ":" and, with the "o" skipped, message "dd".
    const Case cases[] = {
        {"STATUS:0:Lap accepted", "0", "Lap accepted", ""},
        {"  STATUS: 3 : wrong password  ", "3", "wrong password", ""},
        {"STATUS:0:ok#UPLOAD_TO:/laps/x/12.lap", "0", "ok", "UPLOAD_TO:/laps/x/12.lap"},
        {"<html><body><p>Thanks</p>STATUS:2:late STATUS:0:b</body></html>", "2", "late STATUS:0:b</body></html>", ""},
        {"<html>server error</html>", "-1", "unable to connect", ""},
        {"", "-1", "unable to connect", ""},
        {"STATUS:9 late", "9", "late", ""},  // no ":": the first character is the code
        {"STATUS::odd", ":", "dd", ""},      // a ":" in first place: the same
        {"STATUS:", "", "", ""},
        {"STATUS:4:a # b#c", "4", "a ", " b#c"},
        // Line breaks a web server ends the reply with do not reach the remote path; one inside stays.
        {"STATUS:0:ok#UPLOAD_TO:/laps/x/t.lap\r\n", "0", "ok", "UPLOAD_TO:/laps/x/t.lap"},
        {"STATUS:0:ok#UPLOAD_TO:/laps/x/t.lap \n\n ", "0", "ok", "UPLOAD_TO:/laps/x/t.lap"},
        {"STATUS:0:ok#UPLOAD_TO:/a\r\nDELE b\n", "0", "ok", "UPLOAD_TO:/a\r\nDELE b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The second argument is the message reported when the body holds no STATUS marker; such a
        // reply gets code -1.
        const RankingReply reply = parse_ranking_reply(c.body, "unable to connect");
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.message, c.message);
        EXPECT_EQ(reply.extra, c.extra);
    }
}

// upload_path accepts an extra only when it starts with the upper-case word UPLOAD_TO. It returns
// the text after the first colon, or the whole extra when there is no colon, as the bare UPLOAD_TO
// case shows.
TEST(RankingReply, OnlyAnUploadToExtraNamesARemotePath)
{
    EXPECT_EQ(upload_path("UPLOAD_TO:/laps/x/12.lap"), "/laps/x/12.lap");
    EXPECT_EQ(upload_path("UPLOAD_TO_FOLDER:a:b"), "a:b");
    EXPECT_EQ(upload_path("UPLOAD_TO"), "UPLOAD_TO");
    EXPECT_EQ(upload_path("upload_to:/x.lap"), std::nullopt);
    EXPECT_EQ(upload_path(""), std::nullopt);
}

// lap_time_ms reads minutes.seconds.milliseconds, so 1.23.456 is 1 × 60000 + 23 × 1000 + 456 =
// 83456 ms.
TEST(RankingRequest, TimesLanguageAndRandomDigits)
{
    EXPECT_EQ(lap_time_ms("1.23.456"), 83456);
    EXPECT_EQ(lap_time_ms("0.07.250"), 7250);
    EXPECT_EQ(lap_time_ms(""), 0);
    EXPECT_EQ(lap_time_ms("1e300"), 1000000000000000);  // held in range, not overflowed

    // clang-format off
    const std::pair<const char*, const char*> languages[] = {
        {"LOCALE", "en-gb"}, {"ENG", "en-gb"}, {"NL", "nl"}, {"ITA", "it"}, {"FRA", "fr"},
        {"BRA", "pt-br"},    {"GER", "de"},    {"ESP", "ESP"}, {"ger", "ger"},
    };
    // clang-format on
    for (const auto& [locale, language] : languages)
        EXPECT_EQ(ranking_language(locale), language) << locale;

    // six_random_digits scales a fraction by a million, truncates it and zero-pads it to six
    // digits. For example, 0.0000011 gives 1.1 and so "000001", and 0.9999999 gives 999999 instead
    // of rounding up to a seventh digit.
    EXPECT_EQ(six_random_digits(0), "000000");
    EXPECT_EQ(six_random_digits(0.0000011), "000001");
    EXPECT_EQ(six_random_digits(0.5), "500000");
    EXPECT_EQ(six_random_digits(0.9999999), "999999");
}

// The valcode is a non-negative number that is the same for the same input. It changes with the
// lap time, with any single character of the string and with the order of those characters.
TEST(RankingProof, ValcodeAndLapuidFollowEveryInput)
{
    const std::int64_t valcode = make_valcode("robinCARTRACKTC1AB12002.58", 83456);
    EXPECT_GE(valcode, 0);
    EXPECT_EQ(make_valcode("robinCARTRACKTC1AB12002.58", 83456), valcode);
    EXPECT_NE(make_valcode("robinCARTRACKTC1AB12002.58", 83457), valcode);
    EXPECT_NE(make_valcode("robinCARTRACKTC1AB12002.59", 83456), valcode);
    EXPECT_NE(make_valcode("robinCARTRACKAB1TC12002.58", 83456), valcode);  // the order of characters counts

    // The lapuid is sixteen upper-case letters ending in the lap time written as letters, and a
    // one-character change in the string changes it.
    const std::string lapuid = make_lapuid("TRACKCAR13-12-2003 16:20123", 30100, 61200, 83456);
    ASSERT_EQ(lapuid.size(), 16u);
    for (char c : lapuid)
        EXPECT_TRUE(c >= 'A' && c <= 'Z') << lapuid;
    EXPECT_TRUE(lapuid.ends_with(number_to_letters(83456)));
    EXPECT_NE(make_lapuid("TRACKCAR13-12-2003 16:20124", 30100, 61200, 83456), lapuid);
    EXPECT_EQ(make_lapuid("", 0, 0, 0).size(), 16u);  // the fill makes up short letter runs
}

// number_to_letters writes a number in base 26 with one letter per digit, most significant first,
// and drops the sign. So 26 becomes the letter for 1 followed by the letter for 0, and -26 gives
// the same letters.
TEST(RankingProof, NumbersAsLettersArePositional)
{
    EXPECT_EQ(number_to_letters(0).size(), 1u);
    EXPECT_EQ(number_to_letters(25).size(), 1u);
    EXPECT_EQ(number_to_letters(26), number_to_letters(1) + number_to_letters(0));
    EXPECT_EQ(number_to_letters(-26), number_to_letters(26));
    EXPECT_NE(number_to_letters(1), number_to_letters(2));
}

// The fixture stores one outing of three rows of time, x and z, and a lap over its rows 0 to 2.
// The two descriptions supply the track, car, version, ids, lap and sector times, and aids that a
// request reads.
struct RankingRequestOfALap : testing::Test {
    TestDataContext data;
    int outing = 0;
    int lap = 0;

    RankingRequestOfALap()
    {
        data.store.start_new_data_set("Monaco");
        outing = add_outing(data.store, {"time", "x", "z"}, {{0, 10, 20}, {1, 11, 21}, {2, 12, 22}});
        data.store.block_desc[outing] =
            "TRACK=Monaco.gdb VEH=Vantor GT2 Kestrel (1.2) DATE=13-12-2003 16:20 VERSION=2002.58 NTID=00A0C9 DSID=-1530";
        lap = add_lap(data.store, outing, 0, 2);
        data.store.block_desc[lap] = "LAPTIME=1.23.456 SECTOR1=0.30.100 SECTOR2=0.61.200 AIDS=[TC1AB1]";
    }
};

TEST_F(RankingRequestOfALap, CarriesTheLapsValuesAndItsDrivenLine)
{
    // The user name is trimmed but the password is kept byte for byte. The track is ranking_guid
    // of the lower-cased TRACK value without its .gdb ending, and the car is ranking_guid of the
    // lower-cased VEH value. The sectors use the lap-time parser, so 0.30.100 gives 30100.
    const RankingRequest request = make_ranking_request(data.context, lap, "  Robin Hale ", " p&w ");
    EXPECT_EQ(request.user_name, "Robin Hale");
    EXPECT_EQ(request.password, " p&w ");
    EXPECT_EQ(request.track, ranking_guid("monaco"));
    EXPECT_EQ(request.car, ranking_guid("vantor gt2 kestrel (1.2)"));
    EXPECT_EQ(request.lap_ms, 83456);
    EXPECT_EQ(request.sector1_ms, 30100);
    EXPECT_EQ(request.sector2_ms, 61200);
    EXPECT_EQ(request.aids, "TC1AB1");
    EXPECT_EQ(request.version, "2002.58");
    EXPECT_EQ(request.lang, "en-gb");
    EXPECT_EQ(request.ntid, "00A0C9");
    EXPECT_EQ(request.dsid, "-1530");
    EXPECT_EQ(request.rnd.size(), 6u);

    // Another driven line gives another lap identifier, nothing else.
    const int second_row_x = data.store.block_start[outing] + 3 + 3 + 3 + 1;  // after the header and the first row
    data.store.sample_tape[static_cast<std::size_t>(second_row_x)] += 5;
    const RankingRequest moved = make_ranking_request(data.context, lap, "Robin Hale", " p&w ");
    // Only a sample changed, so the valcode, which does not follow the samples, stays equal, while
    // the lapuid, which follows the driven line, differs.
    EXPECT_EQ(moved.valcode, request.valcode);
    EXPECT_NE(moved.lapuid, request.lapuid);
}

// Every value is percent-encoded, with a space as %20 rather than + and a byte above 127 as its
// own hex code. Empty fields still appear, so the whole key list can be checked in order.
TEST(RankingRequestAddress, KeysInOrderEveryValueEncoded)
{
    RankingRequest request;
    request.user_name = "a b&c";
    request.password = "p&ss=w#rd +\xE9";
    request.aids = "none";
    const std::string address = ranking_request_address("https://rank.example/up.php", request);
    EXPECT_TRUE(address
                    .starts_with("https://rank.example/up.php?id=a%20b%26c&password=p%26ss%3Dw%23rd%20%2B%E9&track="))
        << address;
    std::vector<std::string> keys;
    const std::string query = address.substr(address.find('?') + 1);
    // Splits the query at each & and keeps the text before = as the key. The <= bound lets the
    // last item, which has no & after it, be read.
    for (std::size_t start = 0; start <= query.size();) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string item = query.substr(start, end - start);
        keys.push_back(item.substr(0, item.find('=')));
        start = end + 1;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "password", "track", "car", "laptime", "sect1", "sect2", "aids",
                                              "version", "valcode", "lang", "lapuid", "dsid", "ntid", "rnd"}));
}

}  // namespace
}  // namespace lapscope
