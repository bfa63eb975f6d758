// termset dicfile.dic "Name" "Value": sets one entry of a dictionary file, replacing the line of
// that name or appending one.

#include "dictionary_file.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

void show_syntax() {
    std::cout << "Syntax : termset.EXE dicfile.dic \"Name\" \"Value\"\n";
}

void set_entry(const std::filesystem::path& path, const std::string& name, const std::string& value) {
    auto lines = termset::load_dictionary(path);
    if (!lines) {
        std::cout << "File " << path.string() << " not found!\n";
        return;
    }
    if (lines->empty())
        return;
    termset::set_entry_line(*lines, termset::find_entry_line(*lines, name), name, value);
    if (!termset::save_dictionary(path, *lines))
        std::cout << "Error writing file.\n";
}

} // namespace

int main(int argc, char** argv) {
    std::cout << "\ntermset for Quillet-2002 (December 18, 2002)\n\n";
    try {
        if (argc != 4) {
            show_syntax();
            return 0;
        }
        set_entry(std::filesystem::absolute(argv[1]).lexically_normal(), argv[2], argv[3]);
        return 0;
    } catch (const std::exception& failure) {
        std::cout << failure.what() << std::endl;
        return 1;
    }
}
