// arcpatch <masfile> <newfile>: puts one file into a MAS archive, replacing the entry of the
// same name or appending a new one.

#include "archive_import.h"
#include "lapscope/data/base/standard_streams.h"
#include "tools/exit_codes.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

bool names_existing_file(const std::string& parameter)
{
    std::error_code error;
    return !parameter.empty() && std::filesystem::exists(parameter, error);
}

// The usage, and which of the files named is missing.
int show_usage(const std::string& archive, const std::string& new_file)
{
    std::cout << "Not enough or wrong parameters\n\nUsage : arcpatch <masfile> <newfile>\n";
    for (const std::string& parameter : {archive, new_file})
        if (!parameter.empty() && !names_existing_file(parameter))
            std::cout << "File " << std::filesystem::absolute(parameter).string() << " not found.\n";
    return exit_codes::usage;
}

}  // namespace

int main(int argc, char** argv)
{
    lapscope::fill_missing_standard_streams();
    std::cout << "\narcpatch for Quillet-2002 (July 17, 2002)\n\n";
    try {
        const std::string archive = argc > 1 ? argv[1] : "";
        const std::string new_file = argc > 2 ? argv[2] : "";
        if (!names_existing_file(archive) || !names_existing_file(new_file))
            return show_usage(archive, new_file);
        const bool imported = arcpatch::import_file(std::filesystem::absolute(archive),
                                                    std::filesystem::absolute(new_file), std::cout);
        return imported ? exit_codes::done : exit_codes::failed;
    } catch (const std::exception& failure) {
        std::cout << failure.what() << std::endl;
        return exit_codes::failed;
    }
}
