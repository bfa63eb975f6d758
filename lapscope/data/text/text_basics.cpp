/*
 * Provides trimming, Windows-1252 case folding, case-blind comparison and search, and a number
 * reader that does not depend on the locale. lower_char and upper_char decide case for everything
 * else here. ASCII and Latin-1 letters move by 0x20, and four letters from 0x80..0x9F pair through
 * two parallel tables.
 */
#include "lapscope/data/text/text_basics.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace lapscope {

namespace {

// Windows-1252 letters outside A-Z that change case: the Latin-1 block (without the
// multiplication and division signs) and the four pairs the code page adds in 0x80-0x9F.
bool is_upper_latin1(unsigned char c)
{
    return c >= 0xC0 && c <= 0xDE && c != 0xD7;
}
bool is_lower_latin1(unsigned char c)
{
    return c >= 0xE0 && c <= 0xFE && c != 0xF7;
}

// The two tables are parallel: the capital at each index pairs with the small letter at the same
// index, so 0x8A pairs with 0x9A. The small letter 0xFF has its capital at 0x9F, which is not 0x20
// away, so 0xFF is left out of the Latin-1 range test.
constexpr unsigned char upper_extras[] = {0x8A, 0x8C, 0x8E, 0x9F};
constexpr unsigned char lower_extras[] = {0x9A, 0x9C, 0x9E, 0xFF};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Decides between overflow and underflow of a number too far out for a double.
bool has_nonzero_whole_part(std::string_view digits)
{
    // The whole part is the text before the first point or exponent mark: "12.5e400" gives "12",
    // which has a nonzero digit.
    std::string_view whole = digits.substr(0, digits.find_first_of(".eE"));
    return whole.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

std::string trim_left(std::string_view text)
{
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string{} : std::string(text.substr(first));
}

std::string trim_right(std::string_view text)
{
    std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

std::string trim(std::string_view text)
{
    return trim_right(trim_left(text));
}

char lower_char(char c)
{
    auto code = static_cast<unsigned char>(c);
    // Latin-1 capitals sit 0x20 below their small letters, so one addition covers A-Z and
    // 0xC0..0xDE alike: 0xC4 becomes 0xE4.
    if ((c >= 'A' && c <= 'Z') || is_upper_latin1(code))
        return static_cast<char>(code + 0x20);
    for (std::size_t i = 0; i < std::size(upper_extras); ++i)
        if (code == upper_extras[i])
            return static_cast<char>(lower_extras[i]);
    return c;
}

char upper_char(char c)
{
    auto code = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || is_lower_latin1(code))
        return static_cast<char>(code - 0x20);
    for (std::size_t i = 0; i < std::size(lower_extras); ++i)
        if (code == lower_extras[i])
            return static_cast<char>(upper_extras[i]);
    return c;
}

std::string lower_case(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lower_char);
    return result;
}

std::string upper_case(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper_char);
    return result;
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    // Folding never changes the byte count, so unequal lengths can fail before any byte is
    // compared.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower_char(x) == lower_char(y); });
}

std::size_t find_ignoring_case(std::string_view text, std::string_view what, std::size_t from)
{
    // A start past the end finds nothing, even for an empty `what`. A start exactly at the end
    // still finds an empty `what` there.
    if (from > text.size())
        return std::string_view::npos;
    auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), what.begin(), what.end(),
                             [](char x, char y) { return lower_char(x) == lower_char(y); });
    // For an empty `what`, std::search returns the start position, which is end when from equals
    // the size. Only a non-empty `what` reaching end means not found.
    if (found == text.end() && !what.empty())
        return std::string_view::npos;
    return static_cast<std::size_t>(found - text.begin());
}

double number_at_start(std::string_view text)
{
    std::size_t i = 0;
    auto skip_digits = [&] {
        std::size_t start = i;
        while (i < text.size() && is_digit(text[i]))
            ++i;
        return i > start;
    };

    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::size_t mantissa_start = i;
    bool whole_digits = skip_digits();
    bool decimals = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        decimals = skip_digits();
    }
    // A sign or point with no digit on either side, as in "-." or "+x", reads as 0.
    if (!whole_digits && !decimals)
        return 0.0;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t exponent_start = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative_exponent = text[i++] == '-';
        if (!skip_digits()) {
            i = exponent_start;  // "2e" or "2e+" : the number is 2
            negative_exponent = false;
        }
    }

    // The span leaves out the sign, because from_chars rejects a leading "+". The sign is applied
    // at the return.
    std::string_view digits = text.substr(mantissa_start, i - mantissa_start);
    double value = 0.0;
    // On out_of_range, from_chars leaves value untouched, so the result is chosen here. "5e400"
    // has a positive exponent and a nonzero whole part, so it gives infinity; "5e-400" gives 0.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc::result_out_of_range)
        value = !negative_exponent && has_nonzero_whole_part(digits) ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

}  // namespace lapscope
