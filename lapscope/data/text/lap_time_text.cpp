/*
 * Formats lap times as minutes.seconds with three decimals, reads them back as plain seconds, and
 * turns a day-month-year date with a time into a written date, all by hand parsing and locale-free
 * number text.
 */
#include "lapscope/data/text/lap_time_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

// Fixed-point text of a number with `decimals` decimals, independent of the user's locale.
std::string fixed_text(double value, int decimals)
{
    std::array<char, 400> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                decimals);
    return std::string(buffer.data(), result.ptr);
}

std::optional<int> whole_number(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a" or "" give none, and from_chars takes a leading
    // minus but no plus.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int month, int year)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

constexpr std::array<const char*, 12> month_names{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};

struct Date {
    int day, month, year;
};

// Day, month and year separated by "-", "/" or ".".
std::optional<Date> read_date(std::string_view text)
{
    std::size_t first = text.find_first_of("-/.");
    // Without any separator the second search also starts at npos and fails. Separators may mix,
    // as in "5-6/2024".
    std::size_t second = text.find_first_of("-/.", first == std::string_view::npos ? first : first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    auto day = whole_number(text.substr(0, first));
    auto month = whole_number(text.substr(first + 1, second - first - 1));
    auto year = whole_number(text.substr(second + 1));
    // The month is checked before days_in_month is called, which indexes its table by month - 1;
    // "29.02.2023" fails because February 2023 has 28 days.
    if (!day || !month || !year || *year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 ||
        *day > days_in_month(*month, *year))
        return std::nullopt;
    return Date{*day, *month, *year};
}

struct Time {
    int hour, minute;
};

std::optional<Time> read_time(std::string_view text)
{
    // Only the part before any blank counts, and the minutes take the whole text after the first
    // colon.
    text = text.substr(0, text.find(' '));
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    auto hour = whole_number(text.substr(0, colon));
    auto minute = whole_number(text.substr(colon + 1));
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    return Time{*hour, *minute};
}

std::string padded(int value, std::size_t digits)
{
    std::string text = std::to_string(value);
    return std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

}  // namespace

std::string format_lap_time(double seconds)
{
    double minutes = std::floor(seconds / 60.0) + 0.0;  // + 0.0 turns -0 into 0
    double rest = seconds - 60.0 * minutes;
    std::string rest_text = fixed_text(rest, 3);
    // A "." at position 1 means a one-digit second: 65.2 s gives rest "5.200", padded to "05.200",
    // so the result is "1.05.200".
    if (rest_text.find('.') < 2)
        rest_text.insert(0, "0");
    return fixed_text(minutes, 0) + "." + rest_text;
}

std::string lap_time_to_seconds_text(std::string_view lap_time)
{
    std::size_t point = lap_time.find('.');
    // Any point marks a minutes part, and only a text without one is read as seconds; "83.456"
    // splits into a minutes part "83" and a seconds part "456".
    if (point == std::string_view::npos)
        return fixed_text(number_at_start(lap_time), 3);
    double minutes = number_at_start(lap_time.substr(0, point));
    double seconds = number_at_start(lap_time.substr(point + 1));
    return fixed_text(minutes * 60.0 + seconds, 3);
}

std::string format_lap_date(std::string_view date_value)
{
    std::size_t blank = date_value.find(' ');
    if (blank == std::string_view::npos)
        return std::string(date_value);
    auto date = read_date(date_value.substr(0, blank));
    // read_time gets at most five characters, so "14:30:15" reads as 14:30.
    auto time = read_time(date_value.substr(blank + 1, 5));
    if (!date || !time)
        return std::string(date_value);
    // Example: "5/3/2024 9:07" becomes "05 March 2024 9:07", with the hour left unpadded. Without
    // a blank, or with a bad date or time, the text comes back unchanged.
    return padded(date->day, 2) + " " + month_names[static_cast<std::size_t>(date->month - 1)] + " " +
           padded(date->year, 4) + " " + std::to_string(time->hour) + ":" + padded(time->minute, 2);
}

}  // namespace lapscope
