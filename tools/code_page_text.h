#pragma once

// The command line comes in the terminal's UTF-8; the simulator's files hold Windows-1252, the
// code page lapscope reads them in: dictionary entries and the names in an archive. Header-only,
// shared by the tools.

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "lapscope/data/text/windows_1252.h"

namespace code_page_text {

// `utf8` in Windows-1252, or nothing after printing which character of `what` (the name, the
// value) a Windows-1252 `holder` (dictionary, archive) cannot hold. Bytes that are no UTF-8
// are taken as already in the code page.
inline std::optional<std::string> windows_1252_text(std::string_view utf8, std::string_view what,
                                                    std::string_view holder, std::ostream& out)
{
    if (const auto unheld = lapscope::first_unheld_character(utf8)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unheld->code_point));
        out << "The " << what << " holds \"" << unheld->utf8 << "\" (" << code << "), which a Windows-1252 " << holder
            << " cannot hold.\n";
        return std::nullopt;
    }
    return lapscope::cp1252_from_utf8(utf8);
}

}  // namespace code_page_text
