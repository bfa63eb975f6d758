/*
 * Percent-encodes text byte by byte, keeping only letters, digits and "-_.~" as they are.
 */
#include "lapscope/data/text/url_encoding.h"

namespace lapscope {

namespace {

bool is_unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

}  // namespace

std::string url_encode(std::string_view text)
{
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            // The high nibble comes first, in upper-case hex: byte 0xE9 gives "%E9", a blank gives
            // "%20".
            encoded += hex_digits[c >> 4];
            encoded += hex_digits[c & 0x0F];
        }
    }
    return encoded;
}

}  // namespace lapscope
