#pragma once

// Description texts: blank-separated items "KEY=value", where a value may hold blanks.

#include <string>
#include <string_view>

namespace lapscope {

// The value of the item `key` (given without "="): the key is found ignoring case anywhere in
// the text, even inside another key or a value; the value is what follows the next "=", up to
// the last blank before the "=" after it, trimmed. Empty when the key does not occur or no "="
// follows it.
std::string get_field_value(std::string_view text, std::string_view key);

}  // namespace lapscope
