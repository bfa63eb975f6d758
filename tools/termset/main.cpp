// termset dicfile.dic "Name" "Value": sets one entry of a dictionary file, replacing the line of
// that name or appending one.

#include "dictionary_file.h"
#include "tools/code_page_text.h"
#include "tools/exit_codes.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

int show_syntax()
{
    std::cout << "Syntax : termset.EXE dicfile.dic \"Name\" \"Value\"\n";
    return exit_codes::usage;
}

int refuse(const std::filesystem::path& path)
{
    std::cout << path.string() << " is unchanged.\n";
    return exit_codes::failed;
}

int set_entry(const std::filesystem::path& path, const std::string& utf8_name, const std::string& utf8_value)
{
    auto lines = termset::load_dictionary(path);
    if (!lines) {
        std::cout << "File " << path.string() << " not found!\n";
        return exit_codes::failed;
    }
    const auto name = code_page_text::windows_1252_text(utf8_name, "name", "dictionary", std::cout);
    const auto value = name ? code_page_text::windows_1252_text(utf8_value, "value", "dictionary", std::cout)
                            : std::nullopt;
    if (!value)
        return refuse(path);
    if (lines->empty()) {
        std::cout << path.string() << " holds no lines, so it is no dictionary.\n";
        return refuse(path);
    }
    termset::set_entry_line(*lines, termset::find_entry_line(*lines, *name), *name, *value);
    if (const auto failure = termset::save_dictionary(path, *lines)) {
        std::cout << "Error writing file.\n" << path.string() << ": " << *failure << "\n";
        return refuse(path);
    }
    return exit_codes::done;
}

}  // namespace

int main(int argc, char** argv)
{
    std::cout << "\ntermset for Quillet-2002 (December 18, 2002)\n\n";
    try {
        if (argc != 4)
            return show_syntax();
        return set_entry(std::filesystem::absolute(argv[1]).lexically_normal(), argv[2], argv[3]);
    } catch (const std::exception& failure) {
        std::cout << failure.what() << std::endl;
        return exit_codes::failed;
    }
}
