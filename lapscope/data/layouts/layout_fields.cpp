/*
 * Reads the fields of layout text through one position into a string_view, which must outlive the
 * reader. Each field read first skips blanks, gives nothing at the end of the text, then reads its
 * field and moves past the comma or line end that closes it. Number and flag fields share token,
 * while text fields either read a quoted text or run to a comma or line end. Every bad field is
 * still read as a value, and malformed_ stays set once any field was bad.
 */
#include "lapscope/data/layouts/layout_fields.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

bool is_line_end(char c)
{
    return c == '\r' || c == '\n';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Whole-token check: [sign] digits [. digits] [(e|E) [sign] digits], at least one digit in the
// mantissa. Words such as "inf" or "nan" are not numbers here.
bool is_decimal_number(std::string_view token)
{
    // Examples: "-1.5e3", ".5" and "5." pass. ".", "1e", "1e+", "1.2.3" and "inf" fail.
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < token.size() && is_digit(token[i]))
            ++i;
        return i - start;
    };
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    std::size_t mantissa_digits = digits();
    if (i < token.size() && token[i] == '.') {
        ++i;
        mantissa_digits += digits();
    }
    if (mantissa_digits == 0)
        return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == token.size();
}

// The value of a checked decimal number; nothing when it lies beyond the range of a double.
std::optional<double> decimal_value(std::string_view token)
{
    // from_chars rejects a leading '+', so it is dropped. The check above allows only one sign.
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // A value such as "1e400" is out of range for from_chars and gives nothing. The isfinite test
    // also catches any infinite result.
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

void LayoutFieldReader::skip_blanks()
{
    // Only spaces count as blanks here, not tabs.
    while (!at_end() && text_[position_] == ' ')
        ++position_;
}

void LayoutFieldReader::skip_line_end()
{
    if (at_end())
        return;
    // CR LF, a lone CR and a lone LF each count as one line end.
    if (text_[position_] == '\r') {
        ++position_;
        if (!at_end() && text_[position_] == '\n')
            ++position_;
    } else if (text_[position_] == '\n') {
        ++position_;
    }
}

// This drops anything after a closing quote up to the comma or line end.
void LayoutFieldReader::skip_to_field_end()
{
    while (!at_end() && text_[position_] != ',' && !is_line_end(text_[position_]))
        ++position_;
    if (at_end())
        return;
    if (text_[position_] == ',')
        ++position_;
    else
        skip_line_end();
}

// After the blanks, any other character is left in place. For "1 2," the next field starts at "2".
void LayoutFieldReader::finish_unquoted_token()
{
    skip_blanks();
    if (at_end())
        return;
    if (text_[position_] == ',')
        ++position_;
    else if (is_line_end(text_[position_]))
        skip_line_end();
}

std::string_view LayoutFieldReader::token()
{
    const std::size_t start = position_;
    // A token also stops at a blank, so "1 5" gives "1".
    while (!at_end() && text_[position_] != ' ' && text_[position_] != ',' && !is_line_end(text_[position_]))
        ++position_;
    const std::string_view result = text_.substr(start, position_ - start);
    finish_unquoted_token();
    return result;
}

std::optional<std::string> LayoutFieldReader::line()
{
    // An empty line gives "", and only the end of the text gives nothing.
    if (at_end())
        return std::nullopt;
    const std::size_t start = position_;
    while (!at_end() && !is_line_end(text_[position_]))
        ++position_;
    std::string result(text_.substr(start, position_ - start));
    skip_line_end();
    return result;
}

std::optional<std::string> LayoutFieldReader::text_field()
{
    skip_blanks();
    if (at_end())
        return std::nullopt;
    if (text_[position_] != '"') {
        const std::size_t start = position_;
        while (!at_end() && text_[position_] != ',' && !is_line_end(text_[position_]))
            ++position_;
        // Leading blanks were skipped above, so trimming the right end leaves the text without
        // blanks at either end.
        std::string result = trim_right(text_.substr(start, position_ - start));
        skip_to_field_end();
        return result;
    }
    ++position_;
    const std::size_t start = position_;
    // A quoted text cannot span lines. Without a closing quote it runs to the line end.
    while (!at_end() && text_[position_] != '"' && !is_line_end(text_[position_]))
        ++position_;
    std::string result(text_.substr(start, position_ - start));
    if (at_end() || text_[position_] != '"')
        malformed_ = true;  // no closing quote on the line: the text ends with it
    skip_to_field_end();
    return result;
}

std::optional<double> LayoutFieldReader::number_field()
{
    skip_blanks();
    if (at_end())
        return std::nullopt;
    const std::string_view number = token();
    // An empty token comes from a field that starts at a comma or line end, as in ",,". It reads
    // as 0 without being counted as malformed.
    if (number.empty())
        return 0.0;
    if (is_decimal_number(number)) {
        if (const auto value = decimal_value(number))
            return value;
    }
    malformed_ = true;
    return 0.0;
}

std::optional<bool> LayoutFieldReader::flag_field()
{
    skip_blanks();
    if (at_end())
        return std::nullopt;
    const std::string_view flag = token();
    // The words are matched in exact case, so "#true#" goes on to the number check and is
    // malformed.
    if (flag == "#TRUE#")
        return true;
    if (flag == "#FALSE#" || flag.empty())
        return false;
    // "0" and "0.0" are false, while "-1" and "2.5" are true.
    if (is_decimal_number(flag)) {
        if (const auto value = decimal_value(flag))
            return *value != 0;
    }
    malformed_ = true;
    return false;
}

}  // namespace lapscope
