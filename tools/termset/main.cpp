// termset dicfile.dic "Name" "Value": sets one entry of a dictionary file, replacing the line of
// that name or appending one.

#include "dictionary_entry.h"
#include "lapscope/data/base/standard_streams.h"
#include "tools/exit_codes.h"

#include <exception>
#include <filesystem>
#include <iostream>

namespace {

int show_syntax()
{
    std::cout << "Syntax : termset.EXE dicfile.dic \"Name\" \"Value\"\n";
    return exit_codes::usage;
}

}  // namespace

int main(int argc, char** argv)
{
    lapscope::fill_missing_standard_streams();
    std::cout << "\ntermset for Quillet-2002 (December 18, 2002)\n\n";
    try {
        if (argc != 4)
            return show_syntax();
        // The name as the shell would open it: ".." after a link leads out of the link's target,
        // so it is not collapsed here.
        return termset::set_dictionary_entry(std::filesystem::absolute(argv[1]), argv[2], argv[3], std::cout);
    } catch (const std::exception& failure) {
        std::cout << failure.what() << std::endl;
        return exit_codes::failed;
    }
}
