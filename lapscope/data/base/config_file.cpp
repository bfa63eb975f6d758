/*
 * Finds a key's value in a key = value text file, line by line, and strips the double quotes
 * around it.
 */
#include "lapscope/data/base/config_file.h"

#include <algorithm>

#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/text_lines.h"

namespace lapscope {

namespace {

std::string without_quotes(std::string value)
{
    if (value.size() < 2 || value.front() != '"')
        return value;
    // Only the leading quote is checked; the last character is dropped whatever it is, and blanks
    // just inside the quotes go too.
    return trim(std::string_view(value).substr(1, value.size() - 2));
}

}  // namespace

std::string read_key_from_file(const std::filesystem::path& path, std::string_view key)
{
    const auto wanted = trim(lower_case(key));
    std::string value;
    TextLineReader reader(path);
    std::string line;
    while (reader.next(line)) {
        line.resize(std::min(line.size(), line.find("//")));
        blank_control_characters(line);
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        if (trim(lower_case(std::string_view(line).substr(0, equals))) == wanted)
            value = line.substr(equals + 1);
    }
    return without_quotes(trim(value));
}

std::string read_config_value(const std::filesystem::path& program_folder, std::string_view key)
{
    return read_key_from_file(program_folder / "telemetry.cfg", key);
}

}  // namespace lapscope
