/*
 * Checks UTF-8 text for a character Windows-1252 lacks before converting it: the first such
 * character is printed with its code point and nothing is returned, otherwise the converted bytes
 * are.
 */
#include "code_page_text.h"

#include "lapscope/data/text/windows_1252.h"

#include <cstdio>
#include <ostream>

namespace termset {

std::optional<std::string> code_page_text(std::string_view utf8, std::string_view what, std::ostream& out)
{
    if (const auto unheld = lapscope::first_unheld_character(utf8)) {
        char code[16];
        // At least four hex digits: 0x3B1 prints as U+03B1, 0x1F600 as U+1F600.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unheld->code_point));
        out << "The " << what << " holds \"" << unheld->utf8 << "\" (" << code
            << "), which a Windows-1252 dictionary cannot hold.\n";
        return std::nullopt;
    }
    return lapscope::cp1252_from_utf8(utf8);
}

}  // namespace termset
