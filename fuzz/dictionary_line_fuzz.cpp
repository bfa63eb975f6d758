// Dictionary text handed to termset: any content must split, take one entry and join again
// without crash, hang or overrun. The entry is then found where it was put, and the written
// text reads back as the same lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "tools/termset/dictionary_lines.h"

namespace {

using namespace termset;

// Unquoted, so a quoted entry in the input matches it.
std::string_view unquoted(std::string_view key)
{
    if (key.size() >= 2 && key.front() == '"' && key.back() == '"')
        return key.substr(1, key.size() - 2);
    return key;
}

void set_and_check(Lines lines, std::string_view name, std::string_view value)
{
    const int index = find_entry_line(lines, name);
    const std::size_t count = lines.size();
    set_entry_line(lines, index, name, value);

    const std::size_t placed = index < 0 ? count : static_cast<std::size_t>(index);
    check(lines.size() == (index < 0 ? count + 1 : count));
    check(lines[placed] == entry_line(name, value));
    if (name.find('=') == std::string_view::npos)
        check(find_entry_line(lines, name) == static_cast<int>(placed));

    // Every line ends with CR LF when written, so reading gives the lines back; only a last line
    // of exactly Ctrl-Z is dropped again.
    const Lines reread = split_lines(join_lines(lines));
    if (lines.back() != "\x1a")
        check(reread == lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Lines lines = split_lines(text);
    if (lines.empty())
        return 0;  // termset leaves an empty dictionary alone

    set_and_check(lines, "Lap saved", "Tour enregistr\xe9");
    // A name and value from the input's first line, so existing entries get replaced too.
    const std::string_view first = lines.front();
    const std::size_t equals = first.find('=');
    const std::string_view value = equals == std::string_view::npos ? "" : first.substr(equals + 1);
    set_and_check(lines, unquoted(line_key(first)), unquoted(line_key(value)));
    return 0;
}
