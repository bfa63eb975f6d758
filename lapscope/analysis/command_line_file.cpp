/*
 * Splits command-line text into a file name and whether it was quoted. It also rewrites a relative
 * name against another folder so that a running copy can open it.
 */
#include "lapscope/analysis/command_line_file.h"

namespace lapscope {

namespace {

std::string trim_blanks(const std::string& text)
{
    // Only spaces are trimmed: "  a b  " gives "a b", and all-blank text gives an empty name.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

CommandLineFile command_line_file(const std::string& text)
{
    const std::string trimmed = trim_blanks(text);
    if (trimmed.empty() || trimmed.front() != '"')
        return {trimmed, false};
    if (trimmed.size() < 2)
        return {std::string(), true};
    // Takes off the first and last characters: "\"lap.spt\"" gives lap.spt.
    return {trimmed.substr(1, trimmed.size() - 2), true};
}

std::optional<std::string> command_line_to_hand_over(const std::string& text,
                                                     const std::filesystem::path& current_folder)
{
    const CommandLineFile file = command_line_file(text);
    const std::filesystem::path named(file.path);
    // An empty or absolute name hands over the original text, blanks and quotes included.
    if (file.path.empty() || named.is_absolute())
        return text;
    if (current_folder.empty())
        return std::nullopt;
    const std::string full = (current_folder / named).string();
    // For example, "\"lap.spt\"" with folder /home/u becomes "\"/home/u/lap.spt\"".
    return file.quoted ? '"' + full + '"' : full;
}

}  // namespace lapscope
