/*
 * Checks the text helpers one case table at a time. These cover reading KEY=value items from
 * descriptions, writing and reading lap times and dates, name keys and title case, splitting paths
 * and showing file-system names in the Windows-1252 code page. They also cover word splitting,
 * trimming, case-insensitive compare and search, reading a leading number and rounding halves to
 * even. Each helper is called on its own with no shared state, and each case prints its input when
 * it fails.
 */
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lapscope/data/base/value_helpers.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/lap_time_text.h"
#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/word_splitter.h"

namespace lapscope {
namespace {

// One lookup: the description text, the key asked for, and the value expected, which is empty when
// the key gives nothing.
struct FieldCase {
    const char* text;
    const char* key;
    const char* value;
};

TEST(FieldValue, ReadsItemsOfDescriptionTexts)
{
    const char* lap = "LAPTIME=1.23.456 SECTOR1=0.31.002 SECTOR2=0.29.871";
    const char* outing = "DRIVER=Peter Terrano TRACK=monaco.trk DATE=13-01-2003 17:41 VEH=F1 2002 TER=default.ini";
    // Keys match in any case and anywhere in the text, not only at word starts, so TER hits the
    // "ter" in Peter. A value ends before the blank that comes ahead of the next key, and blanks
    // around it are dropped.
    const FieldCase cases[] = {
        {lap, "LAPTIME", "1.23.456"},
        {lap, "laptime", "1.23.456"},
        {lap, "SECTOR2", "0.29.871"},  // the last item runs to the end
        {lap, "AIDS", ""},
        {"A=x y B=1", "A", "x y"},  // a value keeps its inner blanks
        {outing, "DATE", "13-01-2003 17:41"},
        {outing, "VEH", "F1 2002"},
        {outing, "TER", "monaco.trk"},  // found inside the driver's name first
        {"  KEY =  padded   NEXT=1", "KEY", "padded"},
        {"A=x=1", "A", "x="},  // no blank before the next "=": cut after it
        {"A=", "A", ""},
        {"NAME only", "NAME", ""},  // no "=" follows the key
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(get_field_value(c.text, c.key), c.value) << c.text << " / " << c.key;
}

// Minutes are split off before the seconds are rounded to thousandths. So 119.9996 gives 1 minute
// and 59.9996 rounded to 60.000, shown as 1.60.000 with no carry. Likewise -5 gives -1 minute plus
// 55 seconds, and 9999 gives 166 minutes 39.
TEST(LapTimeText, FormatsMinutesAndRoundedSeconds)
{
    // clang-format off
    const std::pair<double, const char*> cases[] = {
        {83.456, "1.23.456"}, {9.5, "0.09.500"},       {119.9996, "1.60.000"},
        {9999, "166.39.000"}, {0, "0.00.000"},         {60, "1.00.000"},
        {-5, "-1.55.000"},    {59.99949, "0.59.999"},
    };
    // clang-format on
    for (auto [seconds, text] : cases)
        EXPECT_EQ(format_lap_time(seconds), text) << seconds;
}

TEST(LapTimeText, TurnsLapTimeTextsIntoSeconds)
{
    // 1.23.456 reads as 1 * 60 + 23.456 = 83.456, always written with three decimals.
    EXPECT_EQ(lap_time_to_seconds_text("1.23.456"), "83.456");
    EXPECT_EQ(lap_time_to_seconds_text("0.09.500"), "9.500");
    EXPECT_EQ(lap_time_to_seconds_text("166.39.000"), "9999.000");
    EXPECT_EQ(lap_time_to_seconds_text("42"), "42.000");  // no point: seconds alone
}

TEST(LapTimeText, FormatsLapDates)
{
    // The day keeps its leading zero, the hour drops it, and the month becomes its English name;
    // 29 February passes in the leap year 2004.
    EXPECT_EQ(format_lap_date("13-01-2003 17:41"), "13 January 2003 17:41");
    EXPECT_EQ(format_lap_date("01-12-2003 09:05"), "01 December 2003 9:05");
    EXPECT_EQ(format_lap_date("29-02-2004 00:00"), "29 February 2004 0:00");
    // Any text that is not a valid day-month-year with hours and minutes comes back unchanged,
    // including 31 February, month 13 and hour 25.
    for (const char* unreadable : {"13-01-2003", "31-02-2003 10:00", "13-13-2003 10:00", "13-01-2003 25:00", "x y"})
        EXPECT_EQ(format_lap_date(unreadable), unreadable);
}

TEST(NameText, MakesNameKeys)
{
    // Keys are lower-cased, with blanks and the punctuation in the fourth case removed;
    // underscores, digits and the characters in the last case stay.
    EXPECT_EQ(make_name_key("Great Britain"), "greatbritain");
    EXPECT_EQ(make_name_key("North Loop (B)"), "northloopb");
    EXPECT_EQ(make_name_key("Ring_2"), "ring_2");
    EXPECT_EQ(make_name_key(" ,./?><[]}{;'\\|:!#$%^&*()-=+"), "");
    EXPECT_EQ(make_name_key("A\"~`\t\xC4"), "a\"~`\t\xE4");  // kept, the Windows-1252 letter lower-cased
}

TEST(NameText, TitleCasesPlainLettersOnly)
{
    // A letter is upper-cased only at the start or after a blank or an opening parenthesis, and
    // other letters are lower-cased. So EAST after a hyphen becomes east, and the n of 2nd stays
    // lower.
    EXPECT_EQ(title_case("north-EAST (b)"), "North-east (B)");
    EXPECT_EQ(title_case("2nd LAP"), "2nd Lap");
    EXPECT_EQ(title_case("  ((monte carlo"), "  ((Monte Carlo");
    EXPECT_EQ(title_case("\xE4pfel \xC4PFEL"), "\xE4pfel \xC4pfel");  // accented letters unchanged
}

TEST(NameText, TrackNameIsTheFileNameBeforeItsFirstPointInTitleCase)
{
    EXPECT_EQ(track_name_from_file("alpha.xyz"), "Alpha");
    // Only the part before the first point counts, so both extensions go.
    EXPECT_EQ(track_name_from_file("marsden PARK.gdb.bak"), "Marsden Park");
    EXPECT_EQ(track_name_from_file("nodot"), "Nodot");
}

TEST(NameText, DisplaysFourTrackNames)
{
    // The four keys map in any case or joined spelling; names outside them, or already in display
    // form, come back as given.
    EXPECT_EQ(track_display_name("MONACO"), "Monte Carlo");
    EXPECT_EQ(track_display_name("greatbritain"), "Great Britain");
    EXPECT_EQ(track_display_name("SanMarino"), "San Marino");
    EXPECT_EQ(track_display_name("unitedstates"), "United States");
    EXPECT_EQ(track_display_name("Great Britain"), "Great Britain");
    EXPECT_EQ(track_display_name("Hockenheim"), "Hockenheim");
}

TEST(PathText, SplitsAtEitherSeparator)
{
    // Backslash and slash both count as separators, and the last of either wins.
    EXPECT_EQ(file_name_of_path("laps\\track_driver.lap"), "track_driver.lap");
    EXPECT_EQ(file_name_of_path("x.lap"), "x.lap");
    EXPECT_EQ(file_name_of_path("a\\b/c.lap"), "c.lap");
    // The folder keeps its trailing separator and is empty when the path has none.
    EXPECT_EQ(folder_of_path("/pub/laps/x.lap"), "/pub/laps/");
    EXPECT_EQ(folder_of_path("a\\b/c.lap"), "a\\b/");
    EXPECT_EQ(folder_of_path("x.lap"), "");
}

TEST(PathText, ShowsFileSystemNamesInTheCodePageOfShownTexts)
{
    // In a UTF-8 name, each character the code page holds becomes one of its bytes, and every
    // other character becomes a single "?" whatever its UTF-8 length. A name that does not read as
    // UTF-8 is shown byte for byte.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/laps/plain.lap", "/laps/plain.lap"},
        {"/home/j\xC3\xBCrgen/Br\xC3\xBCnn.lap", "/home/j\xFCrgen/Br\xFCnn.lap"},
        {"\xE2\x82\xAC \xC5\x93 \xE2\x80\x94", "\x80 \x9C \x97"},  // in the code page's 0x80..0x9F
        {"\xC5\x82\xC3\xB3"
         "d\xC5\xBA \xF0\x9F\x8F\x81",
         "?\xF3"
         "d? ?"},  // outside it: one "?" each
        // No UTF-8: a name made from the code page's own texts, cut, overlong or a surrogate.
        {"M\xFCller.lap", "M\xFCller.lap"},
        {"cut\xC3", "cut\xC3"},
        {"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", "\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80"},
        {"\xE2\x82x", "\xE2\x82x"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(shown_path(name), shown) << name;
}

TEST(WordSplitter, SplitsAtCommasBlanksAndControls)
{
    using Words = std::vector<std::string>;
    // Commas, blanks and control characters all separate words, and runs of them give no empty
    // words.
    EXPECT_EQ(split_into_words("#col 255, 0,10"), (Words{"#col", "255", "0", "10"}));
    EXPECT_EQ(split_into_words(",,a  b,"), (Words{"a", "b"}));
    EXPECT_EQ(split_into_words("a\tb\r\n"), (Words{"a", "b"}));
    EXPECT_TRUE(split_into_words(" , ").empty());

    std::string many;
    for (int i = 1; i <= 150; ++i)
        many += std::to_string(i) + " ";
    Words words = split_into_words(many);
    // Only the first max_split_words words are kept, here ending at "100"; the rest of the 150 are
    // dropped.
    ASSERT_EQ(words.size(), max_split_words);
    EXPECT_EQ(words.back(), "100");
}

TEST(TextBasics, TrimsBlanksOnly)
{
    // Only spaces are trimmed; tabs stay.
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("\ta\t"), "\ta\t");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim_left("  a "), "a ");
    EXPECT_EQ(trim_right("  a "), "  a");
}

TEST(TextBasics, ComparesWindows1252LettersIgnoringCase)
{
    EXPECT_TRUE(equal_ignoring_case("N\xDC"
                                    "RBURGRING",
                                    "n\xFCrburgring"));
    // Windows-1252 letter pairs outside the plain alphabet also match in their other case.
    EXPECT_TRUE(equal_ignoring_case("\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"));
    EXPECT_FALSE(equal_ignoring_case("\xD7", "\xF7"));  // multiplication and division signs
    EXPECT_FALSE(equal_ignoring_case("ab", "abc"));
    EXPECT_EQ(upper_case("stra\xDF"
                         "e"),
              "STRA\xDF"
              "E");  // sharp s has no capital here
    // Returns the byte index of the first match, here the "ter" of Peter at index 9.
    EXPECT_EQ(find_ignoring_case("DRIVER=Peter", "ter"), 9u);
    EXPECT_EQ(find_ignoring_case("abc", "x"), std::string::npos);
    // An empty needle matches at the start position, and a start past the end finds nothing.
    EXPECT_EQ(find_ignoring_case("abc", "", 2), 2u);
    EXPECT_EQ(find_ignoring_case("abc", "a", 9), std::string::npos);
}

// Leading blanks are skipped, and reading stops at the first character that cannot extend the
// number. So an exponent with no digits, and anything from a comma on, are left off. Text with no
// digits gives 0, and so does underflow.
TEST(TextBasics, ReadsTheNumberAtTheStart)
{
    // clang-format off
    const std::pair<const char*, double> cases[] = {
        {"23.456", 23.456}, {"23.456abc", 23.456}, {"  -1.5", -1.5}, {"+7", 7},  {".5", 0.5},
        {"5.", 5},          {"1e3x", 1000},        {"2e", 2},        {"2e+", 2}, {"abc", 0},
        {"", 0},            {"-", 0},              {".", 0},         {"1,5", 1}, {"1e-999", 0},
    };
    // clang-format on
    for (auto [text, value] : cases)
        EXPECT_DOUBLE_EQ(number_at_start(text), value) << text;
    // A value too large to hold gives infinity with the number's sign instead of failing.
    EXPECT_EQ(number_at_start("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(number_at_start("-" + std::string(400, '9')), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(number_at_start("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(ValueHelpers, RoundsHalvesToEven)
{
    // Only exact halves go to the even neighbour, for both signs; 2.4 and 2.6 round as usual.
    const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4},
                                               {2.4, 2}, {2.6, 3}, {0.5, 0}};
    for (auto [value, rounded] : cases)
        EXPECT_EQ(round_half_even(value), rounded) << value;
}

}  // namespace
}  // namespace lapscope
