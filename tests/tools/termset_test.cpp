/*
 * Runs the built termset tool, or its set_dictionary_entry function in a child process, against
 * dictionaries in a fresh temporary folder per test. Each case checks the exit code, the exact
 * standard output and the bytes left on disk. The cases cover where an entry lands and how lines
 * are rewritten, the Windows-1252 conversion, leftover temporaries, argument count, links, two
 * runs on one dictionary, kept permissions, and failures that leave the old file. Most cases also
 * check that the folder holds only the dictionary afterwards.
 */
#include "support/file_permissions.h"
#include "lapscope/data/base/replace_file.h"
#include "tools/termset/dictionary_entry.h"
#include "tools/tool_run_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <optional>

namespace lapscope::test {
namespace {

namespace fs = std::filesystem;

// Every run of the tool, successful or not, prints these lines first; a call of
// set_dictionary_entry alone does not.
const std::string start_lines = "\ntermset for Quillet-2002 (December 18, 2002)\n\n";

// The entry as termset writes it: quoted key padded to column 96, "=  ", quoted value.
std::string entry(const std::string& name, const std::string& value)
{
    // Example: "Lap saved" quoted is 11 characters, padded with 85 blanks to 96; a 102-character
    // quoted name stays as it is, with no blank before the equals sign.
    std::string key = '"' + name + '"';
    key.resize(std::max<std::size_t>(key.size(), 96), ' ');
    return key + "=  \"" + value + "\"\r\n";
}

// Each test gets its own TempFolder, and termset() runs the tool with that folder as working
// directory, so the relative name telem.dic means the member dictionary.
class TermsetTest : public ::testing::Test {
protected:
    ToolRun termset(const std::vector<std::string>& args)
    {
        return run_program(tool_path("termset"), args, folder.path());
    }

    TempFolder folder;
    fs::path dictionary = folder.file("telem.dic");
};

TEST_F(TermsetTest, SetsTheEntryAndWritesEveryLineBackWithCrLf)
{
    const std::string saved = "Lap saved";
    const std::string french = "Tour enregistr\xE9";
    struct Case {
        std::string label;
        std::string before;
        std::string name;
        std::string after;
    };
    // As the cases show, a line is the entry when, after leading blanks and tabs, it starts with
    // the quoted name in any letter case, even without an equals sign. Only the first such line is
    // replaced and the rest of it is dropped; with no match the entry is appended. Every line end
    // becomes CR LF, even on a last line without one. A last line of only Ctrl-Z is dropped, a
    // Ctrl-Z after text stays, and a zero byte ends the text.
    const std::vector<Case> cases{
        {"first line is the entry", "\"Lap saved\" = \"old\"\r\n\"Other\" = \"x\"\r\n", saved,
         entry(saved, french) + "\"Other\" = \"x\"\r\n"},
        {"key in another case", "\"x\" = \"y\"\r\n\"LAP SAVED\"=\"old\"\r\n", saved,
         "\"x\" = \"y\"\r\n" + entry(saved, french)},
        {"unquoted key is not an entry", "Lap saved = x\r\n", saved, "Lap saved = x\r\n" + entry(saved, french)},
        {"line without equals sign", "x\r\n \t\"lap saved\"  \r\n", saved, "x\r\n" + entry(saved, french)},
        {"first of two entries, blank lines kept", "\r\n\t \"Lap saved\"\t= \"a\"\r\n\"Lap saved\" = \"b\"\r\n", saved,
         "\r\n" + entry(saved, french) + "\"Lap saved\" = \"b\"\r\n"},
        {"comments are plain text", "// \"Lap saved\" = \"c\"\r\n\"Lap saved\" = \"old\" // note\r\n", saved,
         "// \"Lap saved\" = \"c\"\r\n" + entry(saved, french)},
        {"Ctrl-Z last line dropped", "\"A\" = \"1\"\r\n\x1A", saved, "\"A\" = \"1\"\r\n" + entry(saved, french)},
        {"Ctrl-Z last line with line end dropped", "\"A\" = \"1\"\r\n\x1A\r\n", saved,
         "\"A\" = \"1\"\r\n" + entry(saved, french)},
        {"Ctrl-Z after text stays", "\"A\" = \"1\"\x1A", saved, "\"A\" = \"1\"\x1A\r\n" + entry(saved, french)},
        {"LF and lone CR line ends", "one\ntwo\rthree\n\nfour", saved,
         "one\r\ntwo\r\nthree\r\n\r\nfour\r\n" + entry(saved, french)},
        {"zero byte ends the text", std::string("\"A\" = \"1\"\r\n\0\"Lap saved\" = \"x\"\r\n", 33), saved,
         "\"A\" = \"1\"\r\n" + entry(saved, french)},
        {"quotes inside the name", "x\r\n", "say \"hi\"",
         "x\r\n\"say \"hi\"\"" + std::string(86, ' ') + "=  \"" + french + "\"\r\n"},
        {"100-character name", "x\r\n", std::string(100, 'n'),
         "x\r\n\"" + std::string(100, 'n') + "\"=  \"" + french + "\"\r\n"},
    };
    // Root gets a group without a name, other users one of their other groups; with none, the
    // group checks are skipped.
    const std::optional<gid_t> group = another_group();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_file(dictionary, c.before);
        // An unusual mode and a foreign group show whether the replaced file takes over the old
        // one's permissions and group.
        fs::permissions(dictionary, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (group) {
            // A uid of -1 leaves the owner as it is and changes only the group.
            ASSERT_EQ(::chown(dictionary.c_str(), static_cast<uid_t>(-1), *group), 0);
        }

        const ToolRun run = termset({"telem.dic", c.name, french});

        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output, start_lines);
        EXPECT_EQ(read_file(dictionary), c.after);
        EXPECT_EQ(fs::status(dictionary).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (group) {
            EXPECT_EQ(group_of(dictionary), *group);
        }
        // No temporary survives a successful run.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"telem.dic"});
    }
}

// The command line is UTF-8; the dictionary is Windows-1252, as lapscope reads it. A name is
// found by its Windows-1252 key.
TEST_F(TermsetTest, NameAndValueAreWrittenInTheDictionarysCodePage)
{
    // The literal is split so that a hex escape does not swallow the letters after it.
    write_file(dictionary, "\"Pr\xE9"
                           "c\xE9"
                           "dent\" = \"old\"\r\n");
    // The second name, in upper case, finds the existing entry, which is replaced in place and
    // stays first; the first name is appended after it.
    const std::vector<std::pair<std::string, std::string>> settings{
        {"Fastest Lap", "Schnellste Runde (\xC3\xBC)"},
        {"PR\xC3\xA9"
         "C\xC3\xA9"
         "DENT",
         "\xE2\x82\xAC \xE2\x80\x9Cok\xE2\x80\x9D \xC5\x93 \xC3\x9F"},
    };
    for (const auto& [name, value] : settings) {
        const ToolRun run = termset({"telem.dic", name, value});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output, start_lines);
    }
    // Each multibyte UTF-8 sequence of the command line becomes one byte here, and the replaced
    // entry takes the name as given, in upper case.
    EXPECT_EQ(read_file(dictionary), entry("PR\xE9"
                                           "C\xE9"
                                           "DENT",
                                           "\x80 \x93ok\x94 \x9C \xDF") +
                                         entry("Fastest Lap", "Schnellste Runde (\xFC)"));
}

TEST_F(TermsetTest, CharactersTheCodePageCannotHoldAreRefused)
{
    const std::string original = "\"Lap saved\" = \"old\"\r\n";
    write_file(dictionary, original);
    // Each case puts one character that Windows-1252 lacks into the value or the name; the message
    // quotes it and gives its code point.
    const std::vector<std::array<std::string, 3>> cases{
        {"Lap saved", "Runde \xE2\x86\x92 gespeichert", "The value holds \"\xE2\x86\x92\" (U+2192)"},
        {"\xE6\x97\xA5 saved", "x", "The name holds \"\xE6\x97\xA5\" (U+65E5)"},
        {"Lap saved", "\xF0\x9F\x8F\x81 flag", "The value holds \"\xF0\x9F\x8F\x81\" (U+1F3C1)"},
    };
    for (const auto& [name, value, message] : cases) {
        SCOPED_TRACE(message);
        const ToolRun run = termset({"telem.dic", name, value});
        EXPECT_EQ(run.exit_code, 1);
        // Exit code 1; the dictionary is named by its full path though the tool was given the bare
        // name.
        EXPECT_EQ(run.output, start_lines + message + ", which a Windows-1252 dictionary cannot hold.\n" +
                                  dictionary.string() + " is unchanged.\n");
        EXPECT_EQ(read_file(dictionary), original);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"telem.dic"});
    }
}

// A run killed while it writes leaves its temporary, a whole copy of the dictionary; the next run
// removes it, but not one a live run holds, and never files of other programs named like it, however old.
TEST_F(TermsetTest, TemporariesOfKilledRunsGoAndNothingElse)
{
    write_file(dictionary, "\"Lap saved\" = \"old\"\r\n");
    // Names shaped like temporaries, one even like this dictionary's, made three hours old: age
    // alone must not get them removed.
    const std::vector<std::string> others{".budget.xlsx.0badcafe.tmp", ".config.12345678.tmp",
                                          ".telem.dic.0123abcd.tmp"};
    for (const std::string& name : others) {
        write_file(folder.file(name), "someone's work");
        fs::last_write_time(folder.file(name), fs::file_time_type::clock::now() - std::chrono::hours(3));
    }
    // The folder's names without these, so only the dictionary and termset's own temporaries are
    // counted.
    const auto names_but_others = [&] {
        std::vector<std::string> names = folder.names();
        std::erase_if(names, [&](const std::string& name) { return std::ranges::count(others, name) > 0; });
        return names;
    };
    BackgroundRun killed(
        [&] {
        // Holds the run inside replace_file just before the fchmod on its temporary, so the
        // temporary exists while the dictionary still holds the old text.
        const auto held_before_its_permissions = [](int fd, mode_t mode) {
            hold_here();
            return ::fchmod(fd, mode);
        };
        return lapscope::replace_file(dictionary, "\"Lap saved\" = \"lost\"\r\n", held_before_its_permissions) ? 1 : 0;
        },
        folder.path());
    ASSERT_TRUE(killed.await_output("held\n"));
    const std::vector<std::string> with_live_temporary = names_but_others();
    ASSERT_EQ(with_live_temporary.size(), 2u);

    EXPECT_EQ(termset({"telem.dic", "A", "1"}).exit_code, 0);
    EXPECT_EQ(names_but_others(), with_live_temporary) << "a live run's temporary stays";
    // SIGKILL leaves the temporary behind; the next run is the one that removes it.
    killed.kill();
    EXPECT_EQ(termset({"telem.dic", "B", "2"}).exit_code, 0);

    EXPECT_EQ(names_but_others(), std::vector<std::string>{"telem.dic"});
    for (const std::string& name : others)
        EXPECT_EQ(read_file(folder.file(name)), "someone's work");
    // The killed run's text never reached the dictionary; both later runs appended their entries.
    EXPECT_EQ(read_file(dictionary), "\"Lap saved\" = \"old\"\r\n" + entry("A", "1") + entry("B", "2"));
}

TEST_F(TermsetTest, FileWithoutLinesIsLeftUntouched)
{
    // An empty file, a lone Ctrl-Z, and a Ctrl-Z with a line end all count as no lines, since a
    // last line of only Ctrl-Z is dropped.
    for (const std::string& content : {std::string(), std::string("\x1A"), std::string("\x1A\r\n")}) {
        write_file(dictionary, content);
        const ToolRun run = termset({"telem.dic", "Lap saved", "x"});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, start_lines + dictionary.string() + " holds no lines, so it is no dictionary.\n" +
                                  dictionary.string() + " is unchanged.\n");
        EXPECT_EQ(read_file(dictionary), content);
    }
}

TEST_F(TermsetTest, WrongParameterCountShowsTheSyntax)
{
    write_file(dictionary, "\"Lap saved\" = \"x\"\r\n");
    // Zero, one, two and four parameters; only exactly three are accepted, and a refusal is exit
    // code 2 with the file untouched.
    const std::vector<std::vector<std::string>> cases{
        {}, {"telem.dic"}, {"telem.dic", "Lap saved"}, {"telem.dic", "Lap saved", "y", "extra"}};
    for (const auto& args : cases) {
        const ToolRun run = termset(args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.output, start_lines + "Syntax : termset.EXE dicfile.dic \"Name\" \"Value\"\n");
    }
    EXPECT_EQ(read_file(dictionary), "\"Lap saved\" = \"x\"\r\n");
}

TEST_F(TermsetTest, DictionaryReachedThroughALinkIsReplacedWhereItLiesAndTheLinkStays)
{
    TempFolder link_folder;
    const fs::path link = link_folder.file("telem.dic");
    // The link sits in a second folder and points at the dictionary; the run starts in the link's
    // folder.
    fs::create_symlink(dictionary, link);
    write_file(dictionary, "\"Lap saved\" = \"old\"\r\n");

    const ToolRun run = run_program(tool_path("termset"), {"telem.dic", "Lap saved", "new"}, link_folder.path());

    EXPECT_EQ(run.output, start_lines);
    // The target is rewritten, the link still leads to the same path, and neither folder keeps a
    // temporary.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), dictionary);
    EXPECT_EQ(read_file(dictionary), entry("Lap saved", "new"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"telem.dic"});
    EXPECT_EQ(link_folder.names(), std::vector<std::string>{"telem.dic"});
}

// ".." after a link leads out of the link's target, as the shell opens the name: the name is
// not collapsed before the link is followed, and the file beside the link stays as it is.
TEST_F(TermsetTest, NameIsTheFileTheShellWouldOpen)
{
    TempFolder other;
    fs::create_directory(other.file("sub"));
    // folder/link leads to other/sub, so link/.. is other, and link/../telem.dic is other's
    // dictionary, not the one in folder.
    fs::create_directory_symlink(other.file("sub"), folder.file("link"));
    write_file(other.file("telem.dic"), "\"Lap saved\" = \"old\"\r\n");
    write_file(dictionary, "\"Lap saved\" = \"beside the link\"\r\n");

    const ToolRun run = termset({"link/../telem.dic", "Lap saved", "new"});

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, start_lines);
    EXPECT_EQ(read_file(other.file("telem.dic")), entry("Lap saved", "new"));
    EXPECT_EQ(read_file(dictionary), "\"Lap saved\" = \"beside the link\"\r\n");
}

TEST_F(TermsetTest, MissingFileIsNamedByItsFullPath)
{
    const ToolRun run = termset({"sub/../missing.dic", "Lap saved", "x"});
    EXPECT_EQ(run.exit_code, 1);
    // The full path is the working folder joined to the name as given, with sub/.. kept even
    // though sub does not exist.
    EXPECT_EQ(run.output, start_lines + "File " + folder.file("sub/../missing.dic").string() + " not found!\n");
    EXPECT_TRUE(folder.names().empty());
}

// A second run on a dictionary that the first holds between reading and writing it says so,
// waits, and sets its entry in what the first wrote: both entries are set.
TEST_F(TermsetTest, TwoRunsOnOneDictionaryBothSetTheirEntry)
{
    write_file(dictionary, "\"A\" = \"1\"\r\n");
    const std::string waiting = dictionary.string() +
                                " is being changed by another termset run; waiting until it has finished.\n";

    // The first run passes hold_here as its hook, so it stops after reading and before writing;
    // the tool run starts only then and must print the waiting line before the first is released.
    const OverlappingRuns runs =
        run_overlapping([&] { return termset::set_dictionary_entry(dictionary, "X", "10", std::cout, hold_here); },
                        folder.path(), tool_path("termset"), {"telem.dic", "Y", "20"}, folder.path(), waiting);

    ASSERT_TRUE(runs.first_held) << runs.first.output;
    EXPECT_TRUE(runs.second_awaited);
    EXPECT_EQ(runs.first.exit_code, 0);
    EXPECT_EQ(runs.first.output, "held\n");
    EXPECT_EQ(runs.second.exit_code, 0);
    EXPECT_EQ(runs.second.output, start_lines + waiting);
    // X from the first and Y from the second: the second read the dictionary only after the first
    // had written it.
    EXPECT_EQ(read_file(dictionary), "\"A\" = \"1\"\r\n" + entry("X", "10") + entry("Y", "20"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"telem.dic"});
}

// A set dictionary keeps its ACL, and its set-id bits when its owner sets it, though a write by
// an owner without privileges clears them; a run by anyone else makes a file of its own, which
// never gets them, and gives the old owner an entry of its own in the ACL.
TEST_F(TermsetTest, DictionaryKeepsItsAclAndItsSetIdBitsOnlyWithItsOwner)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can act as another user";
    const std::string acl = "u::rw-,u:" + std::to_string(stranger) + ":r--,g::r--,m::r--,o::---";
    const std::string owner = "user:" + std::to_string(other_user);
    // From the cases, the owner's run keeps 02755, 04755 and any ACL. Root's run of 04755 yields
    // 0775 without set-uid and names the old owner rwx in the ACL. Root's run of 0640 with an ACL
    // yields 0660, names the old owner rw- beside the stranger entry, and widens the mask to rw-.
    const struct {
        mode_t mode;
        std::string acl;  // extra entries; the mode alone when empty
        bool run_by_owner;
        mode_t after;
        std::string acl_after;  // the ACL as it was when empty
    } cases[] = {
        {02755, "", true, 02755, ""},
        {04755, "", true, 04755, ""},
        {04755, "", false, 0775, "user::rwx," + owner + ":rwx,group::r-x,mask::rwx,other::r-x"},
        {0640, acl, true, 0640, ""},
        {0640, acl, false, 0660,
         "user::rw-," + owner + ":rw-,user:" + std::to_string(stranger) + ":r--,group::r--,mask::rw-,other::---"},
    };
    // The folder belongs to other_user, so that user, once become, may create the new dictionary
    // there.
    ASSERT_EQ(::chown(folder.path().c_str(), other_user, shared_group), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(octal(c.mode) + (c.run_by_owner ? " by its owner " : " by root ") + c.acl);
        write_file(dictionary, "\"A\" = \"1\"\r\n");
        ASSERT_EQ(::chown(dictionary.c_str(), other_user, shared_group), 0);
        ASSERT_EQ(::chmod(dictionary.c_str(), c.mode), 0);
        if (!c.acl.empty() && !set_acl(dictionary, c.acl))
            GTEST_SKIP() << "the file system keeps no ACLs";
        const std::string acl_before = acl_text(dictionary);

        const ToolRun run = BackgroundRun(
                                [&] {
            // Exit code 126 tells a failed change of user apart from a failed termset run.
            if (c.run_by_owner && !become(other_user, shared_group))
                return 126;
            return termset::set_dictionary_entry(dictionary, "X", "10", std::cout);
                                },
                                folder.path())
            .finish();

        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(read_file(dictionary), "\"A\" = \"1\"\r\n" + entry("X", "10"));
        // Compared as octal text so that a failure shows readable modes.
        EXPECT_EQ(octal(mode_of(dictionary)), octal(c.after));
        EXPECT_EQ(group_of(dictionary), shared_group);
        EXPECT_EQ(acl_text(dictionary), c.acl_after.empty() ? acl_before : c.acl_after);
    }
}

// The dictionary's owner changes its mode, group and ACL while a run waits for its turn: the run
// gives the new dictionary the permissions as they are when it is done.
TEST_F(TermsetTest, PermissionsChangedWhileARunWaitsStand)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can give the file another group";
    // The permissions the owner gives the dictionary while the second run waits; both mode and ACL
    // differ from the 0644 set below.
    const PrivateFile changed{0640, 022, "u::rw-,u:" + std::to_string(other_user) + ":rw-,g::r--,m::rw-,o::---"};
    write_file(dictionary, "\"A\" = \"1\"\r\n");
    ASSERT_EQ(::chmod(dictionary.c_str(), 0644), 0);
    BackgroundRun holder([&] { return termset::set_dictionary_entry(dictionary, "X", "10", std::cout, hold_here); },
                         folder.path());
    // First the holder holds the dictionary, then the tool run starts and reports that it waits;
    // only then are the permissions changed.
    ASSERT_TRUE(holder.await_output("held\n"));
    BackgroundRun waiting(tool_path("termset"), {"telem.dic", "Y", "20"}, folder.path());
    ASSERT_TRUE(waiting.await_output("waiting until it has finished.\n"));

    if (!changed.give_to(dictionary))
        GTEST_SKIP() << "the file system keeps no ACLs";
    // Read back after the change, so the expected value is what the file system stored.
    const Permissions after_change = permissions_of(dictionary);
    holder.release();

    EXPECT_EQ(holder.finish().exit_code, 0);
    EXPECT_EQ(waiting.finish().exit_code, 0);
    EXPECT_EQ(read_file(dictionary), "\"A\" = \"1\"\r\n" + entry("X", "10") + entry("Y", "20"));
    EXPECT_EQ(permissions_of(dictionary), after_change);
}

// A name as long as the folder takes (255 bytes) leaves no room to add to it: the new
// dictionary is written under a shorter form of it.
TEST_F(TermsetTest, DictionaryWithTheLongestNameIsSet)
{
    // 251 letters and the 4 bytes of ".dic" give exactly 255.
    const std::string longest = std::string(251, 'd') + ".dic";
    write_file(folder.file(longest), "\"A\" = \"1\"\r\n");

    const ToolRun run = termset({longest, "X", "10"});

    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(read_file(folder.file(longest)), "\"A\" = \"1\"\r\n" + entry("X", "10"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{longest});
}

TEST_F(TermsetTest, UnreadableFileEndsWithExitCode1)
{
    fs::create_directory(dictionary);  // exists, but reading it fails even for root
    const ToolRun run = termset({"telem.dic", "Lap saved", "x"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, start_lines + "Error reading file " + dictionary.string() + ": Is a directory\n");
}

// Root ignores permission bits; the immutable attribute holds for root too.
TEST_F(TermsetTest, FailedWriteKeepsTheOldContents)
{
    const std::string original = "\"Lap saved\" = \"old\"\n";
    write_file(dictionary, original);
    // The flag is set on the folder, not the file: no file can be created or renamed there, so no
    // new dictionary can take the old one's place, while the old one still reads.
    const auto locked = ImmutableFlag::make(folder.path());
    if (!locked)
        GTEST_SKIP() << "chattr +i is not available here";

    const ToolRun run = termset({"telem.dic", "Lap saved", "new"});

    EXPECT_EQ(run.exit_code, 1);
    // The write error comes first, then the dictionary's path with the system's message, then the
    // unchanged line.
    EXPECT_EQ(run.output, start_lines + "Error writing file.\n" + dictionary.string() + ": Operation not permitted\n" +
                              dictionary.string() + " is unchanged.\n");
    EXPECT_EQ(read_file(dictionary), original);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"telem.dic"});
}

}  // namespace
}  // namespace lapscope::test
