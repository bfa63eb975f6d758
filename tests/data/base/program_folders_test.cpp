/*
 * Checks that ProgramFolders takes the simulator folder as the parent of the program folder,
 * ignoring a trailing separator, and puts the simulator options in that folder's Options.
 */
#include <gtest/gtest.h>

#include "lapscope/data/base/program_folders.h"

namespace lapscope {
namespace {

TEST(ProgramFolders, SimulatorFolderHoldsTheProgramFolder)
{
    // A bare relative name has no parent, so its simulator folder is the empty string.
    const struct {
        const char* program_folder;
        const char* simulator;
    } cases[] = {
        {"/sim/lapscope", "/sim"},
        {"/sim/lapscope/", "/sim"},
        {"sim/lapscope", "sim"},
        {"lapscope/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFolders(c.program_folder).simulator(), c.simulator) << c.program_folder;
    EXPECT_EQ(ProgramFolders("/sim/lapscope/").simulator_options(), "/sim/Options");
}

}  // namespace
}  // namespace lapscope
