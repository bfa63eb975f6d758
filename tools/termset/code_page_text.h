#pragma once

// The command line comes in the terminal's UTF-8; the dictionary holds Windows-1252, the code
// page lapscope reads it in.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace termset {

// `utf8` in the dictionary's code page, or nothing after printing which character of `what`
// (the name or the value) the code page cannot hold. Bytes that are no UTF-8 are taken as
// already in the code page.
std::optional<std::string> code_page_text(std::string_view utf8, std::string_view what, std::ostream& out);

}  // namespace termset
