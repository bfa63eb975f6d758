#include "lapscope/data/base/replace_file.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;

// A killed save leaves its hidden temporary; the next save in that folder removes it, and only
// it: a save running now, names not of that form, links and other users' files stay.
TEST(ReplaceFile, StaleTemporariesOfKilledSavesGoWhenTheFolderIsNextWritten)
{
    TempFolder folder;
    const auto file = [&](const std::string& name, bool old) {
        const fs::path path = folder.write(name, "half a lap");
        if (old)
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(2));
        return path;
    };
    file(".Kit Moreau 1m42.lap.0123abcd.tmp", true);  // the one to go
    file(".other.lap.89ef4567.tmp", false);           // a save running now
    file("visible.lap.0123abcd.tmp", true);
    file(".short.lap.0123abc.tmp", true);
    file(".upper.lap.0123ABCD.tmp", true);
    file(".no-suffix.lap.0123abcd", true);
    const fs::path kept_target = file("kept target", true);
    fs::create_symlink(kept_target, folder.file(".link.lap.0123abcd.tmp"));
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(file(".others.lap.0123abcd.tmp", true).c_str(), 65534, 65534), 0);
    }

    EXPECT_EQ(replace_file(folder.file("new.lap"), "a whole lap"), std::nullopt);

    EXPECT_EQ(folder.read("new.lap"), "a whole lap");
    EXPECT_EQ(folder.read("kept target"), "half a lap");
    std::vector<std::string> kept = folder.names();
    std::erase(kept, ".others.lap.0123abcd.tmp");
    EXPECT_THAT(kept,
                testing::ElementsAre(".link.lap.0123abcd.tmp", ".no-suffix.lap.0123abcd", ".other.lap.89ef4567.tmp",
                                     ".short.lap.0123abc.tmp", ".upper.lap.0123ABCD.tmp", "kept target", "new.lap",
                                     "visible.lap.0123abcd.tmp"));
    EXPECT_EQ(fs::exists(folder.file(".others.lap.0123abcd.tmp")), geteuid() == 0);
}

}  // namespace
}  // namespace lapscope
