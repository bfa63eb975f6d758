// What termset writes is what lapscope reads: the one thing the tool shares with the program.

#include "lapscope/data/text/translator.h"
#include "tools/tool_run_support.h"

#include <gtest/gtest.h>

namespace lapscope::test {
namespace {

namespace fs = std::filesystem;

TEST(TermsetRoundTrip, EntriesSetByTermsetAreWhatTranslateReturns)
{
    TempFolder simulator;
    const fs::path program_folder = simulator.file("lapscope");
    fs::create_directories(program_folder);
    fs::create_directories(simulator.file("Options"));
    const fs::path dictionary = simulator.file("Options") / "telem.dic";
    write_file(dictionary, "// lapscope texts\n\"LAP SAVED\" = \"Runde gespeichert\"\n\"Other\" = \"Andere\"\n");

    const std::vector<std::pair<std::string, std::string>> settings{
        {"Lap saved", "Tour enregistr\xE9"},                   // replaces an entry in place
        {"Chassis Slip Angle", "Angle de d\xE9rive  caisse"},  // appended; inner blanks kept
    };
    for (const auto& [name, value] : settings)
        ASSERT_EQ(run_program(tool_path("termset"), {dictionary.string(), name, value}, simulator.path()).exit_code, 0);

    Translator translator(program_folder);
    EXPECT_EQ(translator.translate("lap saved"), "Tour enregistr\xE9");
    EXPECT_EQ(translator.translate("yaw"), "Angle de d\xE9rive  caisse") << "asked through its built-in label";
    EXPECT_EQ(translator.translate("Other"), "Andere");
}

}  // namespace
}  // namespace lapscope::test
