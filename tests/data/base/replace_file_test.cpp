#include "lapscope/data/base/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "support/file_permissions.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;

bool holds_user_attributes(const fs::path& folder)
{
    const fs::path probe = folder / "probe";
    std::ofstream(probe).put('x');
    const bool holds = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    fs::remove(probe);
    return holds;
}

// A killed save leaves its hidden temporary, marked as ours; the next save of that same file
// removes it, and only it: a save running now (it holds its lock), other files' temporaries, names
// of other programs that merely look alike, files without the mark, links and other users' files
// stay. The folder is not always the program's own: laps go to its lap folder, the upload copy
// _temp.lap to the folder it was started from.
TEST(ReplaceFile, OnlyTemporariesThatKilledSavesLeftGo)
{
    for (const std::string target : {"Kit Moreau 1m42.lap", "_temp.lap"}) {
        SCOPED_TRACE(target);
        TempFolder folder;
        if (!holds_user_attributes(folder.path()))
            GTEST_SKIP() << "the file system keeps no user attributes";
        const auto file = [&](const std::string& name, bool marked) {
            const fs::path path = folder.write(name, "half a lap");
            if (marked) {
                EXPECT_EQ(::setxattr(path.c_str(), "user.lapscope", "new copy", 8, 0), 0);
            }
            return path;
        };
        file("." + target + ".0123abcd.tmp", true);  // the one to go
        const fs::path running = file("." + target + ".89ef4567.tmp", true);
        const int running_save = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(running_save, LOCK_EX), 0);
        file("." + target + ".4567cdef.tmp", false);
        file(".budget.xlsx.0badcafe.tmp", true);
        file(".other.lap.0123abcd.tmp", true);
        file(target + ".0123abcd.tmp", true);
        file("." + target + ".0123abc.tmp", true);
        file("." + target + ".0123ABCD.tmp", true);
        file("." + target + ".0123abcd", true);
        const fs::path kept_target = file("kept target", true);
        fs::create_symlink(kept_target, folder.file("." + target + ".0a0a0a0a.tmp"));
        if (geteuid() == 0) {
            ASSERT_EQ(lchown(file("." + target + ".0b0b0b0b.tmp", true).c_str(), 65534, 65534), 0);
        }
        std::vector<std::string> expected = folder.names();
        std::erase(expected, "." + target + ".0123abcd.tmp");
        expected.push_back(target);
        std::sort(expected.begin(), expected.end());

        EXPECT_EQ(replace_file(folder.file(target), "a whole lap"), std::nullopt);

        EXPECT_EQ(folder.read(target), "a whole lap");
        EXPECT_EQ(folder.read("kept target"), "half a lap");
        EXPECT_EQ(folder.names(), expected);
        EXPECT_LT(::getxattr(folder.file(target).c_str(), "user.lapscope", nullptr, 0), 0)
            << "a saved file is unmarked";
        ::close(running_save);
    }
}

// vfat or exFAT mounted for another user, and some network mounts, refuse every change of mode.
TEST(ReplaceFile, SaveGoesOnWhereThePermissionsCannotBeCopied)
{
    TempFolder folder;
    const fs::path lap = folder.write("lap.lap", "old lap");
    fs::permissions(lap, fs::perms::owner_read | fs::perms::owner_write);
    const auto refusing = [](int, mode_t) {
        errno = EPERM;
        return -1;
    };

    EXPECT_EQ(replace_file(lap, "new lap", refusing), std::nullopt);

    EXPECT_EQ(folder.read("lap.lap"), "new lap");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"lap.lap"});
}

// A file that replaces another is open to nobody else while it is written, whatever the umask,
// and takes the old one's group, mode and ACL only once its last byte is in.
TEST(ReplaceFile, NewCopyIsOpenToNobodyElseUntilItIsWritten)
{
    if (!test::may_act_as_other_users())
        GTEST_SKIP() << "only root can act as another user";
    const std::string bytes(100'000, 'n');
    for (const test::PrivateFile& c : test::private_files()) {
        SCOPED_TRACE(c.label());
        TempFolder folder;
        test::open_to_everyone(folder.path());
        const fs::path target = folder.write("telem.dic", "old");
        if (!c.give_to(target))
            GTEST_SKIP() << "the file system keeps no ACLs";
        const test::Permissions before = test::permissions_of(target);
        ASSERT_TRUE(test::may_open(test::stranger, test::strangers_group, folder.write("public", ""), O_RDONLY));
        std::string while_written;
        const auto looking = [&](int fd, mode_t mode) {
            struct stat written {};
            fstat(fd, &written);
            while_written = std::to_string(written.st_size) + " bytes, " +
                            test::others_access(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)));
            return fchmod(fd, mode);
        };

        const mode_t umask_before = umask(c.umask);
        const std::optional<std::string> failure = replace_file(target, bytes, looking);
        umask(umask_before);

        EXPECT_EQ(failure, std::nullopt);
        EXPECT_EQ(while_written, std::to_string(bytes.size()) + " bytes, nobody else");
        EXPECT_EQ(test::permissions_of(target), before);
        EXPECT_EQ(folder.read("telem.dic"), bytes);
    }
}

}  // namespace
}  // namespace lapscope
