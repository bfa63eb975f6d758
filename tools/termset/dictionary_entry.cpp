/*
 * Sets one dictionary entry while holding the file's lock: it loads and locks the file, converts
 * name and value, replaces or appends the entry line and saves. Every failure after a successful
 * load prints why, then that the file is unchanged, and returns the failure exit code.
 */
#include "dictionary_entry.h"

#include "dictionary_file.h"
#include "tools/code_page_text.h"
#include "tools/exit_codes.h"
#include "tools/locked_file.h"

namespace termset {
namespace {

int refuse(const std::filesystem::path& path, std::ostream& out)
{
    out << path.string() << " is unchanged.\n";
    return exit_codes::failed;
}

}  // namespace

int set_dictionary_entry(const std::filesystem::path& path, const std::string& utf8_name, const std::string& utf8_value,
                         std::ostream& out, const std::function<void()>& before_writing)
{
    auto dictionary = LockedDictionary::load(path, locked_file::say_waiting(out, path, "termset"));
    if (!dictionary) {
        out << "File " << path.string() << " not found!\n";
        return exit_codes::failed;
    }
    const auto name = code_page_text::windows_1252_text(utf8_name, "name", "dictionary", out);
    // The value is converted only when the name was, so at most one character complaint is
    // printed.
    const auto value = name ? code_page_text::windows_1252_text(utf8_value, "value", "dictionary", out) : std::nullopt;
    if (!value)
        return refuse(path, out);
    Lines& lines = dictionary->lines();
    // A zero-byte file, or one holding only a Ctrl-Z line, splits into no lines and is refused
    // rather than given its first entry.
    if (lines.empty()) {
        out << path.string() << " holds no lines, so it is no dictionary.\n";
        return refuse(path, out);
    }
    set_entry_line(lines, find_entry_line(lines, *name), *name, *value);
    // The dictionary object lives until return, so it is still locked here and through the save.
    before_writing();
    if (const auto failure = dictionary->save()) {
        out << "Error writing file.\n" << path.string() << ": " << *failure << "\n";
        return refuse(path, out);
    }
    return exit_codes::done;
}

}  // namespace termset
