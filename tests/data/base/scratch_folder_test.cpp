/*
 * Tests that remove_stale_scratch_folders deletes, from one parent folder, only the real
 * directories whose names follow the load pattern, that are old and that belong to the current
 * user, and that it returns how many it removed. Links, plain files, fresh folders, look-alike
 * names and other users' folders all stay. A parent that does not exist gives a count of zero
 * rather than a failure.
 */
#include "lapscope/data/base/scratch_folder.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;

// Only a load's folder of this user that a killed run left (untouched for a minute) goes.
TEST(StaleScratchFolders, OnlyOurOwnOldLoadFoldersAreRemoved)
{
    TempFolder parent;
    // Each folder gets a subfolder so that removing it must be recursive; `old` sets its
    // modification time two minutes back, past the one minute the test's comment names.
    const auto folder = [&](const std::string& name, bool old) {
        fs::create_directories(parent.path() / name / "inside");
        if (old)
            fs::last_write_time(parent.path() / name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    };
    folder("lapscope-load-Ab12Cd", true);   // the one to go
    folder("lapscope-load-Fresh1", false);  // a load running now
    folder("lapscope-Ab12Cd", true);        // not a load's folder
    folder("lapscope-load-toolong", true);
    folder("other-load-Ab12Cd", true);
    folder("kept target", true);
    // A link named like a load folder must stay, and removal must not follow it into its target,
    // which the check on "kept target/inside" below confirms.
    fs::create_directory_symlink(parent.path() / "kept target", parent.path() / "lapscope-load-Link12");
    parent.write("lapscope-load-File12", "a file");
    // Only root may change ownership, so the folder of another user exists only then, and it must
    // stay.
    if (geteuid() == 0) {
        folder("lapscope-load-Other1", true);
        ASSERT_EQ(lchown((parent.path() / "lapscope-load-Other1").c_str(), 65534, 65534), 0);
    }

    // Exactly one folder qualifies, so the count is 1.
    EXPECT_EQ(remove_stale_scratch_folders(parent.path()), 1);
    EXPECT_FALSE(fs::exists(parent.path() / "lapscope-load-Ab12Cd"));
    EXPECT_EQ(fs::exists(parent.path() / "lapscope-load-Other1"), geteuid() == 0);
    EXPECT_TRUE(fs::exists(parent.path() / "kept target" / "inside"));
    // The other user's folder exists only under root, so it is dropped before the names are
    // compared with the fixed list, which is in name order.
    std::vector<std::string> kept = parent.names();
    std::erase(kept, "lapscope-load-Other1");
    EXPECT_THAT(kept,
                testing::ElementsAre("kept target", "lapscope-Ab12Cd", "lapscope-load-File12", "lapscope-load-Fresh1",
                                     "lapscope-load-Link12", "lapscope-load-toolong", "other-load-Ab12Cd"));
    EXPECT_EQ(remove_stale_scratch_folders(parent.path() / "missing"), 0);
}

}  // namespace
}  // namespace lapscope
