#pragma once

// The dictionary line syntax: single-byte text lines of `"key" = "value"` entries; every other
// line is kept as it is.

#include <string>
#include <string_view>
#include <vector>

namespace termset {

using Lines = std::vector<std::string>;

// Lines end at CR LF, a lone CR or a lone LF; a zero byte ends the text; a line end at the very
// end starts no further line. A last line of exactly Ctrl-Z is dropped.
Lines split_lines(std::string_view text);

// Every line followed by CR LF.
std::string join_lines(const Lines& lines);

// The text before the first "=" (the whole line without one), trimmed of blanks and control
// characters.
std::string_view line_key(std::string_view line);

// Index of the first line whose key is the quoted `name`, ignoring the case of a to z; -1 if none.
int find_entry_line(const Lines& lines, std::string_view name);

// The canonical entry: quoted name padded to column 96, "=  ", quoted value.
std::string entry_line(std::string_view name, std::string_view value);

// Replaces line `index`, or appends the entry when `index` is -1.
void set_entry_line(Lines& lines, int index, std::string_view name, std::string_view value);

}  // namespace termset
