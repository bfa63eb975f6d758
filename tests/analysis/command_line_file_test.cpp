#include "lapscope/analysis/command_line_file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace lapscope {
namespace {

TEST(CommandLineFile, TrimsAndUnquotes)
{
    struct Case {
        std::string text, path;
        bool quoted;
    };
    const Case cases[] = {
        {"", "", false},
        {"   ", "", false},
        {"  /sim/telemetry.spt  ", "/sim/telemetry.spt", false},
        {"\"/sim/my outing.spt\"", "/sim/my outing.spt", true},
        {"  \"/sim/t.spt\"  ", "/sim/t.spt", true},
        {"\"\"", "", true},
        {"\"", "", true},                     // a lone quote names nothing rather than failing
        {"\"/sim/t.spt", "/sim/t.sp", true},  // the last character goes whatever it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CommandLineFile file = command_line_file(c.text);
        EXPECT_EQ(file.path, c.path);
        EXPECT_EQ(file.quoted, c.quoted);
    }
}

// A second copy started in another folder hands over the file it was given, not a name the
// running copy would find in its own folder: the file the shell would open, also when `..`
// follows a link.
TEST(CommandLineFile, AHandedOverNameIsMadeFullInTheSecondCopysFolder)
{
    TempFolder root;
    const std::filesystem::path folder = root.path() / "outings";
    root.write("outings/telemetry.spt", "beside the link");
    root.write("other/telemetry.spt", "above where the link leads");
    std::filesystem::create_directories(root.path() / "other" / "sub");
    std::filesystem::create_directory_symlink(root.path() / "other" / "sub", folder / "link");
    const std::string full = folder.string();

    struct Case {
        std::string text;
        std::optional<std::string> handed_over;
    };
    const Case cases[] = {
        {"telemetry.spt", full + "/telemetry.spt"},
        {"\"my outing.spt\"", "\"" + full + "/my outing.spt\""},
        {"  ../telemetry.spt ", full + "/../telemetry.spt"},
        {"link/../telemetry.spt", full + "/link/../telemetry.spt"},
        {"\"/sim/telemetry.spt\"", "\"/sim/telemetry.spt\""},
        {"/sim/telemetry.spt", "/sim/telemetry.spt"},
        {"", ""},
        {"\"", "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(command_line_to_hand_over(c.text, folder), c.handed_over);
    }
    EXPECT_EQ(read_whole_file(command_line_to_hand_over("link/../telemetry.spt", folder).value_or("")),
              "above where the link leads");

    // Without a current folder (it could not be read) only a full name can be handed over.
    EXPECT_EQ(command_line_to_hand_over("telemetry.spt", ""), std::nullopt);
    EXPECT_EQ(command_line_to_hand_over("/sim/telemetry.spt", ""), "/sim/telemetry.spt");
}

}  // namespace
}  // namespace lapscope
