// Who may use an archive or a dictionary that a user other than its owner, or a user not in its
// group, replaces: arcpatch and termset run as that user, and other users try the file for real.

#include "support/file_permissions.h"
#include "support/mount_namespace.h"
#include "tools/mas_archive_support.h"
#include "tools/tool_run_support.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace lapscope::test {
namespace {

namespace fs = std::filesystem;

// The user who replaces another's file, in a group of their own, and users in the groups that
// matter: the file's owner alone in a group of its own, a member of the file's group, a member of
// the writer's group.
constexpr uid_t writer = 5002;
constexpr gid_t writers_group = 5002;
constexpr gid_t owners_own_group = 5001;
constexpr uid_t group_member = 5003;
constexpr uid_t writers_group_member = 5004;
// A user the user database knows, in its group 1 and no other.
constexpr uid_t known_user = 1;
constexpr gid_t known_users_group = 1;

struct Tool {
    std::string program;
    std::string file;  // in the folder
    std::string bytes;
    std::vector<std::string> args;
};

std::vector<Tool> tools()
{
    return {
        {"arcpatch", "game.mas", build_mas({mas_entry("first.tga", "first")}), {"game.mas", "logo.bmp"}},
        {"termset", "telem.dic", "\"A\" = \"1\"\r\n", {"telem.dic", "X", "10"}},
    };
}

// Writes the tool's file and logo.bmp, which arcpatch adds, into `folder` (as the test sees it).
fs::path write_files(const Tool& tool, const fs::path& folder)
{
    write_file(folder / "logo.bmp", "logo");
    fs::permissions(folder / "logo.bmp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    write_file(folder / tool.file, tool.bytes);
    return folder / tool.file;
}

// `tool` started by `uid` of group `gid` in `folder`, inside `space` where one is given.
ToolRun run_by(const Tool& tool, uid_t uid, gid_t gid, const fs::path& folder, const MountNamespace* space = nullptr)
{
    const std::string program = tool_path(tool.program).string();
    return BackgroundRun(
               [&] {
        if ((space && !space->enter(folder)) || !become(uid, gid))
            return 126;
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : tool.args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        return 127;
               },
               folder)
        .finish();
}

struct Prober {
    uid_t uid;
    gid_t gid;
    std::string who;
};

// What each of `probers` may do with `path`: "owner rw, stranger r-, ...".
std::string access_of(const fs::path& path, const std::vector<Prober>& probers)
{
    std::string access;
    for (const Prober& p : probers)
        access += p.who + " " + (may_open(p.uid, p.gid, path, O_RDONLY) ? "r" : "-") +
                  (may_open(p.uid, p.gid, path, O_WRONLY) ? "w" : "-") + ", ";
    return access;
}

std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The writer replaces the file of another owner, or of a group it is not in: the owner, the file's
// group, the writer's group and everyone else may do with the new file just what they could with
// the old one. The set-id bits go, and an ACL is added only where the mode alone cannot say it.
TEST(ReplacedFileAccess, ReplacedFileIsOpenToExactlyTheUsersItWasOpenTo)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can act as other users";
    const std::string writers_entry = "u::rw-,u:" + std::to_string(writer) + ":rw-,g::rw-,m::rw-,o::";
    const struct {
        std::string label;
        uid_t owner;
        gid_t owners_process_group;  // the group the owner's test runs in
        gid_t group;
        mode_t mode;
        std::string acl;  // the mode alone when empty
        uid_t writer;
        gid_t writers_group;
        mode_t folder_mode;  // the writer's folder, of the file's group
        bool acl_after;
    } cases[] = {
        {"the writer named in the ACL", other_user, owners_own_group, shared_group, 0660, writers_entry + "---", writer,
         writers_group, 0755, true},
        {"others may read it", other_user, owners_own_group, shared_group, 04664, writers_entry + "r--", writer,
         writers_group, 0755, true},
        {"the mask narrows the group", other_user, owners_own_group, shared_group, 0646, "u::rw-,g::rw-,m::r--,o::rw-",
         writer, writers_group, 0755, true},
        {"run by root", other_user, owners_own_group, shared_group, 0640, "", 0, 0, 0755, true},
        {"a folder shared by the group", known_user, known_users_group, known_users_group, 0664, "", writer,
         known_users_group, 02775, false},
    };
    for (const Tool& tool : tools())
        for (const auto& c : cases) {
            SCOPED_TRACE(tool.program + ", " + c.label);
            TempFolder folder;
            ASSERT_EQ(::chown(folder.path().c_str(), c.writer, c.group), 0);
            ASSERT_EQ(::chmod(folder.path().c_str(), c.folder_mode), 0);
            const fs::path file = write_files(tool, folder.path());
            ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
            if (!c.acl.empty() && !set_acl(file, c.acl))
                GTEST_SKIP() << "the file system keeps no ACLs";
            const std::vector<Prober> probers{{c.owner, c.owners_process_group, "owner"},
                                              {group_member, c.group, "group"},
                                              {writers_group_member, c.writers_group, "writer's group"},
                                              {stranger, strangers_group, "stranger"}};
            const std::string before = access_of(file, probers);

            const ToolRun run = run_by(tool, c.writer, c.writers_group, folder.path());

            EXPECT_EQ(run.exit_code, 0) << run.output;
            EXPECT_NE(read_file(file), tool.bytes);
            EXPECT_EQ(access_of(file, probers), before);
            EXPECT_EQ(mode_of(file) & (S_ISUID | S_ISGID), 0u);
            EXPECT_EQ(acl_text(file).find("mask") != std::string::npos, c.acl_after) << acl_text(file);
        }
}

// On a file system that keeps no ACLs (ramfs), a file whose owner and group cannot be kept cannot
// be made open to its old owner and group alone: the run says why and leaves the file as it was.
TEST(ReplacedFileAccess, FileThatNeedsAnAclWhereNoneCanBeSetIsLeftAsItWas)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can mount file systems and act as other users";
    TempFolder folder;
    const std::optional<MountNamespace> space = MountNamespace::make([&] {
        return ::mount("ramfs", folder.path().c_str(), "ramfs", 0, nullptr) == 0;
    });
    if (!space)
        GTEST_SKIP() << "no ramfs can be mounted here";
    const fs::path seen_folder = space->seen_inside(folder.path());
    ASSERT_EQ(::chown(seen_folder.c_str(), writer, writers_group), 0);
    ASSERT_EQ(::chmod(seen_folder.c_str(), 0755), 0);
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.program);
        const fs::path seen_file = write_files(tool, seen_folder);
        ASSERT_EQ(::chown(seen_file.c_str(), other_user, shared_group), 0);
        ASSERT_EQ(::chmod(seen_file.c_str(), 0666), 0);  // the writer may write it only as one of the others
        const struct stat before = status_of(seen_file);
        const std::string path = (folder.path() / tool.file).string();
        const std::string why = "the new file cannot keep its owner and group, and an ACL that keeps everyone's "
                                "access as it was cannot be set: Operation not supported";
        const std::string unchanged = path + " is unchanged.\n";

        const ToolRun run = run_by(tool, writer, writers_group, folder.path(), &*space);

        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.output.ends_with(tool.program == "arcpatch"
                                             ? "Unable to replace " + path + " by temp$$$.mas (" + why + ").\n" +
                                                   unchanged
                                             : "Error writing file.\n" + path + ": " + why + "\n" + unchanged))
            << run.output;
        EXPECT_EQ(read_file(seen_file), tool.bytes);
        const struct stat after = status_of(seen_file);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(names_in(seen_folder), (std::set<std::string>{"logo.bmp", tool.file}));
        fs::remove(seen_file);
    }
}

}  // namespace
}  // namespace lapscope::test
