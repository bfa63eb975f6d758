/*
 * Tests the arcpatch tool end to end on archives that the mas_archive_support helpers build and
 * parse. A test writes an archive and a new file into private folders, then either runs the tool
 * as its own program or runs arcpatch::import_file in a child through BackgroundRun. It then
 * parses the archive again and compares header, directory records and inflated entry data.
 * RunSeams make a child's rename fail as across file systems, or stop it at a chosen Step so the
 * test can look at files, start a second run, then release or kill the first.
 */
#include "tools/arcpatch/archive_import.h"
#include "tools/arcpatch/temp_archive.h"
#include "tools/arcpatch/zlib_stream.h"
#include "support/file_permissions.h"
#include "support/mount_namespace.h"
#include "tools/mas_archive_support.h"
#include "tools/tool_run_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <csignal>
#include <cerrno>
#include <chrono>
#include <iostream>
#include <optional>
#include <random>
#include <string_view>
#include <thread>
#include <utility>

namespace lapscope::test {
namespace {

namespace fs = std::filesystem;

// The banner the program prints first. Runs made through import_run call the import directly, and
// their expected outputs have no banner, so only outputs of the program itself start with this.
const std::string start_lines = "\narcpatch for Quillet-2002 (July 17, 2002)\n\n";
// Printed after the banner, with exit code 2, when an argument is missing or empty; a named file
// that does not exist adds one "File ... not found." line after it.
const std::string usage_lines = "Not enough or wrong parameters\n\nUsage : arcpatch <masfile> <newfile>\n";

// Deterministic bytes: the same size and seed always give the same string, so an archive built
// twice in one test is byte-identical. Different seeds give different data, which shows when one
// archive's entries end up in another. Such bytes barely compress, so their stored size stays near
// `size`.
std::string noise(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    // Each byte is the low 8 bits of one generator draw.
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Text that compresses well, with some noise so the stream is not trivial.
std::string picture_data(std::size_t repeats, unsigned seed)
{
    // For repeats = 3 this gives "pixel row 0;pixel row 1;pixel row 2;" followed by 300 noise
    // bytes. The row number wraps after 16, so long inputs repeat and shrink a lot under
    // compression.
    std::string data;
    for (std::size_t i = 0; i < repeats; ++i)
        data += "pixel row " + std::to_string(i % 17) + ";";
    return data + noise(300, seed);
}

// First and last entries span more than one copy chunk.
std::vector<MasEntry> three_entries()
{
    // Each mas_entry here takes a name, data, a type code and a spare word; the replacement test
    // expects the second entry to keep type code 0 and spare word 222. The data are stored as
    // given, not as zlib streams, so these entries are compared as stored bytes rather than
    // inflated.
    return {mas_entry("first.tga", noise(1'500'000, 1), 20, 111), mas_entry("second.dat", noise(5000, 2), 0, 222),
            mas_entry("third.bmp", noise(1'200'000, 3), 18, 333)};
}

bool owner_may_write(const fs::path& path)
{
    // Looks only at the owner's write bit, as fs::status reports it after following links.
    return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

bool on_another_file_system(const fs::path& one, const fs::path& other)
{
    struct stat first {};
    struct stat second {};
    // Different st_dev values mean different file systems. If either path cannot be stat'ed the
    // answer is false, so a machine without /dev/shm is treated as having one file system, and the
    // cases that need two are skipped or left out.
    return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 && first.st_dev != second.st_dev;
}

// Whether files in `folder` can bear user attributes, as the mark arcpatch puts on its files.
bool holds_user_attributes(const fs::path& folder)
{
    // The probe folder is made inside `folder`, so the check is of that folder's file system; it
    // is removed with its file when the function returns.
    TempFolder probe_folder(folder);
    const fs::path probe = probe_folder.write("probe", "");
    // Setting a one-byte user attribute on an empty file succeeds only where the file system
    // accepts user extended attributes.
    return ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
}

// The mark arcpatch puts on the files it makes: "temp archive" on temp$$$.mas, "archive copy" on
// the copy beside an archive on another file system.
bool put_arcpatch_mark(const fs::path& path, std::string_view kind)
{
    // Stores `kind` without a terminating zero, since the length passed is kind.size(). Tests use
    // it to give a file the mark and then check how a run treats that file.
    return ::setxattr(path.c_str(), "user.arcpatch", kind.data(), kind.size(), 0) == 0;
}

bool has_arcpatch_mark(const fs::path& path)
{
    // A size query: with no buffer, getxattr returns the value's length (zero or more) when the
    // attribute exists, and -1 when it does not, so a mark of any kind counts.
    return ::getxattr(path.c_str(), "user.arcpatch", nullptr, 0) >= 0;
}

// Waits until another process holds the lock on `path`, as a run does while it works on its
// archive; false when none has taken it after a long while.
bool await_lock_held_elsewhere(const fs::path& path)
{
    // Up to 6000 tries 10 ms apart, about a minute, before giving up.
    for (int tries = 0; tries < 6000; ++tries) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A non-blocking exclusive flock on a fresh descriptor fails with EWOULDBLOCK only while
        // some other open file description holds a lock. A failed open, or a lock this descriptor
        // gets, counts as not held, and a lock got here goes away when the descriptor is closed.
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (held)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Entry names and their data, in directory order.
using Contents = std::vector<std::pair<std::string, std::string>>;

// Every entry a whole zlib stream, so a damaged one shows when it is inflated.
std::string compressed_archive(const Contents& contents)
{
    // Each entry's data is compressed on its own with compress_stream, so holds_exactly can
    // inflate every entry, and a damaged or misplaced stream fails to inflate.
    std::vector<MasEntry> entries;
    for (const auto& [name, data] : contents)
        entries.push_back(mas_entry(name, arcpatch::compress_stream(data)));
    return build_mas(entries);
}

// Returns a changed copy. The first entry whose name equals `name` exactly, case included, takes
// the new data and keeps its place; otherwise a new entry goes at the end. For example,
// with({first.tga, second.dat}, "LOGO.BMP", logo) gives three entries with LOGO.BMP last, the
// place and upper-cased name arcpatch gives an added file.
Contents with(Contents contents, const std::string& name, const std::string& data)
{
    for (auto& [entry_name, entry_data] : contents)
        if (entry_name == name) {
            entry_data = data;
            return contents;
        }
    contents.emplace_back(name, data);
    return contents;
}

// A run whose move over the archive fails as across file systems, so it copies the new archive
// beside the old one.
arcpatch::RunSeams across_file_systems()
{
    arcpatch::RunSeams seams;
    // Only the rename is replaced: it sets errno to EXDEV and fails as a move across file systems
    // does. The run then takes its copy-beside path even where everything lies on one file system.
    seams.rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    return seams;
}

// A run that a test holds at `held_step`, with the move over the archive failing as across file
// systems when `across`.
arcpatch::RunSeams holding_at(arcpatch::Step held_step, bool across = false)
{
    // A holding run across file systems starts from that rename seam, so the at_step set next adds
    // to it instead of replacing it.
    arcpatch::RunSeams seams = across ? across_file_systems() : arcpatch::RunSeams{};
    // Called at every Step of the run; only the chosen one stops in hold_here. The tests wait for
    // "held\n" in the child's output before they look at files, release the run or kill it.
    seams.at_step = [held_step](arcpatch::Step step) {
        if (step == held_step)
            hold_here();
    };
    return seams;
}

// arcpatch's own import run in a child process, with `seams`.
std::function<int()> import_run(const fs::path& archive, const fs::path& new_file, const arcpatch::RunSeams& seams)
{
    // Captures the paths and seams by value, since the returned function runs later in a child
    // process. The result of import_file becomes the exit code, true to 0 and false to 1. Its
    // messages go to std::cout, where the tests read them as the run's output, without the
    // program's banner.
    return [=] { return arcpatch::import_file(archive, new_file, std::cout, seams) ? 0 : 1; };
}

// Each test gets a fresh private folder meant for game.mas, plus a second folder for the inflating
// helper's scratch files; both are removed at the end.
class ArcpatchTest : public ::testing::Test {
protected:
    // Runs the built tool with `folder` as its current folder, so relative arguments such as
    // "game.mas" name files there.
    ToolRun arcpatch(const std::vector<std::string>& args) { return arcpatch_in(folder.path(), args); }
    // Same as arcpatch, but from `current_folder`. Tests use it where temp$$$.mas, which a run
    // makes in its current folder, must lie away from the archive.
    ToolRun arcpatch_in(const fs::path& current_folder, const std::vector<std::string>& args)
    {
        return run_program(tool_path("arcpatch"), args, current_folder);
    }
    std::string inflated(const MasEntry& entry)
    {
        // A stored stream that does not inflate becomes a fixed text that no expected data equals,
        // so the comparison fails and prints it instead of stopping the test.
        return inflate_with_python(entry.stored, decoder_scratch).value_or("<not one zlib stream>");
    }
    // The archive holds exactly `expected`, each entry one whole zlib stream of its data.
    ::testing::AssertionResult holds_exactly(const fs::path& path, const Contents& expected)
    {
        // Checks the entry count first, then name and inflated data entry by entry in directory
        // order, and stops at the first difference. Returning an AssertionResult lets EXPECT_TRUE
        // print which entry differed.
        const MasArchive archive = parse_mas(read_file(path));
        if (archive.entries.size() != expected.size())
            return ::testing::AssertionFailure()
                   << archive.entries.size() << " entries where " << expected.size() << " were expected";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (archive.entries[i].name() != expected[i].first)
                return ::testing::AssertionFailure() << "entry " << i << " is " << archive.entries[i].name();
            // same_bytes carries its own message on a difference, which is passed on with the
            // entry's name.
            if (const auto same = same_bytes(inflated(archive.entries[i]), expected[i].second); !same)
                return ::testing::AssertionFailure() << expected[i].first << ": " << same.message();
        }
        return ::testing::AssertionSuccess();
    }

    // Declared before `archive`, whose initialiser calls folder.file. Members are built in
    // declaration order, so this order is needed.
    TempFolder folder;
    TempFolder decoder_scratch;
    // game.mas in `folder`. Most tests write it here and pass "game.mas" relative to the current
    // folder.
    fs::path archive = folder.file("game.mas");
};

TEST_F(ArcpatchTest, AddsANewFileAsTheLastEntry)
{
    const std::string original = build_mas(three_entries(), 12345);
    write_file(archive, original);
    const std::string logo = picture_data(2000, 4);
    write_file(folder.file("logo.bmp"), logo);

    // Relative names, resolved in `folder`, the run's current folder.
    const ToolRun run = arcpatch({"game.mas", "logo.bmp"});

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, start_lines + "LOGO.BMP added.\n");
    const MasArchive before = parse_mas(original);
    const std::string patched = read_file(archive);
    const MasArchive after = parse_mas(patched);
    EXPECT_EQ(after.magic, before.magic);
    ASSERT_EQ(after.count, 4);
    // The three old directory records must stay byte for byte: the new entry's data is appended
    // after the old data area, so no old data moves.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after.raw_records[i], before.raw_records[i]) << "record " << i;
    // The old data area must be the unchanged prefix of the new one.
    EXPECT_TRUE(same_bytes(after.data_area.substr(0, before.data_area.size()), before.data_area));

    const MasEntry& added = after.entries[3];
    EXPECT_EQ(added.type_code, 18);
    // Added names are upper-cased and padded with zeros to the 236-byte name field: 8 characters
    // and 228 zero bytes.
    EXPECT_EQ(added.name_field, "LOGO.BMP" + std::string(236 - 8, '\0'));
    // Offsets count from the start of the data area, so the appended entry starts at the old
    // area's length.
    EXPECT_EQ(added.data_offset, static_cast<std::int32_t>(before.data_area.size()));
    EXPECT_EQ(added.uncompressed_size, static_cast<std::int32_t>(logo.size()));
    EXPECT_EQ(added.stored_size, static_cast<std::int32_t>(after.data_area.size() - before.data_area.size()));
    EXPECT_EQ(added.spare_word, 0);
    // Worked: for an original of 10,000 bytes and a stored size of 500, the archive word must be
    // 10,500. The new directory record's bytes are not added to it.
    EXPECT_EQ(after.archive_word, static_cast<std::int32_t>(original.size()) + added.stored_size);
    EXPECT_EQ(added.stored.substr(0, 2), "\x78\xDA") << "zlib header of level 9";
    EXPECT_TRUE(same_bytes(inflated(added), logo));
    // Only the archive and the new file remain; temp$$$.mas, made in this folder, must be gone
    // after success.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp"}));
    EXPECT_FALSE(has_arcpatch_mark(archive)) << "the new archive is no left-over";
}

TEST_F(ArcpatchTest, ReplacesAnEntryAndMovesTheLaterOnes)
{
    // Two replacements: one with far more stored data, and an empty file whose stored stream is
    // smaller than the old 5000 noise bytes. Growth is therefore positive in one case and negative
    // in the other.
    const std::vector<std::pair<std::string, std::string>> replacements{{"larger", picture_data(20000, 5)},
                                                                        {"smaller (empty file)", ""}};
    for (const auto& [label, content] : replacements) {
        SCOPED_TRACE(label);
        const std::string original = build_mas(three_entries(), 12345);
        write_file(archive, original);
        // A mixed-case file name. It matches the stored second.dat because matching ignores case,
        // and the output shows the name upper-cased.
        write_file(folder.file("Second.DAT"), content);

        // Absolute paths this time; the current folder is still `folder`.
        const ToolRun run = arcpatch({archive.string(), folder.file("Second.DAT").string()});

        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output, start_lines + "SECOND.DAT replaced.\n");
        const MasArchive before = parse_mas(original);
        const std::string patched = read_file(archive);
        const MasArchive after = parse_mas(patched);
        // The first 24 bytes are the whole header, as the truncation cases further down also count
        // it.
        EXPECT_EQ(patched.substr(0, 24), original.substr(0, 24)) << "count and archive word stay";
        EXPECT_EQ(after.raw_records[0], before.raw_records[0]);

        const MasEntry& replaced = after.entries[1];
        // A replacement keeps the old record's type code, name field and spare word; only the
        // sizes and the data change.
        EXPECT_EQ(replaced.type_code, 0);
        EXPECT_EQ(replaced.name_field, before.entries[1].name_field);
        EXPECT_EQ(replaced.spare_word, 222);
        // The replaced data stays at the old entry's offset; only later entries move.
        EXPECT_EQ(replaced.data_offset, before.entries[1].data_offset);
        EXPECT_EQ(replaced.uncompressed_size, static_cast<std::int32_t>(content.size()));
        EXPECT_TRUE(same_bytes(inflated(replaced), content));

        // Signed change in stored size. For the empty file it is negative, so the third entry
        // moves towards the start.
        const std::int32_t growth = replaced.stored_size - before.entries[1].stored_size;
        EXPECT_EQ(after.entries[2].data_offset, before.entries[2].data_offset + growth);
        // Past its first 8 bytes, which take the shifted data offset, the third record must not
        // change.
        EXPECT_EQ(after.raw_records[2].substr(8), before.raw_records[2].substr(8));
        EXPECT_TRUE(same_bytes(after.entries[0].stored, before.entries[0].stored));
        EXPECT_TRUE(same_bytes(after.entries[2].stored, before.entries[2].stored));
        // The file changes size by exactly the growth: no directory record is added or removed.
        EXPECT_EQ(patched.size(), original.size() + growth);
        fs::remove(folder.file("Second.DAT"));
    }
}

TEST_F(ArcpatchTest, MatchesStoredNamesTrimmedAndIgnoringCaseFirstOneWins)
{
    // Three stored names: another file, " logo.bmp\t" with a space and a tab around it and type
    // code 7, then an exact "LOGO.BMP". The new file logo.BMP matches both once trimmed and with
    // case ignored, and the earlier one must win.
    const std::string original = build_mas({mas_entry("other.tga", "aaaa"), mas_entry(" logo.bmp\t", "bbbb", 7),
                                            mas_entry("LOGO.BMP", "cccc")});
    write_file(archive, original);
    write_file(folder.file("logo.BMP"), "new logo");

    const ToolRun run = arcpatch({"game.mas", "logo.BMP"});

    EXPECT_EQ(run.output, start_lines + "LOGO.BMP replaced.\n");
    const MasArchive after = parse_mas(read_file(archive));
    ASSERT_EQ(after.count, 3);
    EXPECT_EQ(after.entries[1].name(), " logo.bmp\t") << "a replacement keeps the stored name";
    EXPECT_EQ(after.entries[1].type_code, 7);
    EXPECT_EQ(inflated(after.entries[1]), "new logo");
    // The later match is untouched: its stored bytes are still the raw "cccc" that mas_entry
    // stored.
    EXPECT_EQ(after.entries[2].stored, "cccc");
}

TEST_F(ArcpatchTest, TypeCodeOfAnAddedEntryComesFromTheExtension)
{
    // Only the last extension counts, and case is ignored: h.txt.bmp gets 18 like a.bmp, while
    // g.bmp.txt gets 0. f.jpeg gets 0 although d.Jpg gets 22.
    const std::vector<std::pair<std::string, std::int32_t>> cases{
        {"a.bmp", 18}, {"b.MTS", 17},      {"c.tga", 20},    {"d.Jpg", 22},    {"e.anm", 31},
        {"f.jpeg", 0}, {"noextension", 0}, {"g.bmp.txt", 0}, {"h.txt.bmp", 18}};
    for (const auto& [name, type_code] : cases) {
        SCOPED_TRACE(name);
        // A fresh one-entry archive each time, so the added file is always the second entry.
        write_file(archive, build_mas({mas_entry("x.dat", "x")}));
        write_file(folder.file(name), "content");
        ASSERT_EQ(arcpatch({"game.mas", name}).exit_code, 0);
        const MasArchive after = parse_mas(read_file(archive));
        ASSERT_EQ(after.count, 2);
        EXPECT_EQ(after.entries[1].type_code, type_code);
    }
}

TEST_F(ArcpatchTest, NameFieldHolds236Characters)
{
    // 236 characters fill the name field exactly; the replace message shows the name upper-cased
    // too.
    const std::string longest(236, 'n');
    write_file(archive, build_mas({mas_entry(longest, "old data")}));
    write_file(folder.file(longest), "new data");

    EXPECT_EQ(arcpatch({"game.mas", longest}).output, start_lines + std::string(236, 'N') + " replaced.\n");
    EXPECT_EQ(inflated(parse_mas(read_file(archive)).entries[0]), "new data");

    // One character more than the field holds is refused before the archive is touched.
    const std::string too_long(237, 'n');
    write_file(folder.file(too_long), "new data");
    const std::string before = read_file(archive);
    const ToolRun run = arcpatch({"game.mas", too_long});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, start_lines + std::string(237, 'N') +
                              " cannot be added: a name in the archive holds at most 236 characters.\n" +
                              archive.string() + " is unchanged.\n");
    EXPECT_TRUE(same_bytes(read_file(archive), before));
}

// File names come in the terminal's UTF-8; the archive holds them in the simulator's Windows-1252
// and is matched in it. What the code page cannot hold is refused.
TEST_F(ArcpatchTest, NamesAreStoredInTheSimulatorsCodePage)
{
    // The name is added first, then replaced through a name that differs only in the case of its
    // ASCII letters. The non-ASCII character is the same two-byte sequence in both names.
    write_file(archive, build_mas({mas_entry("x.dat", "x")}));
    write_file(folder.file("N\xC3\xA4ME.BMP"), "first");
    write_file(folder.file("n\xC3\xA4me.bmp"), "second");

    EXPECT_EQ(arcpatch({"game.mas", "N\xC3\xA4ME.BMP"}).output, start_lines + "N\xC3\xA4ME.BMP added.\n");
    EXPECT_EQ(arcpatch({"game.mas", "n\xC3\xA4me.bmp"}).output, start_lines + "N\xC3\xA4ME.BMP replaced.\n");

    const MasArchive after = parse_mas(read_file(archive));
    ASSERT_EQ(after.count, 2);
    // Stored as a single byte in the archive, though the messages print the name in the terminal's
    // UTF-8.
    EXPECT_EQ(after.entries[1].name(), "N\xE4ME.BMP");
    EXPECT_EQ(inflated(after.entries[1]), "second");

    const std::string before = read_file(archive);
    // A three-byte UTF-8 character the code page has no byte for; the message names it and its
    // code point, and exit code 1 leaves the archive as it was.
    write_file(folder.file("N\xE2\x86\x92ME.BMP"), "third");
    const ToolRun refused = arcpatch({"game.mas", "N\xE2\x86\x92ME.BMP"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.output, start_lines +
                                  "The file name holds \"\xE2\x86\x92\" (U+2192), which a Windows-1252 archive "
                                  "cannot hold.\n" +
                                  archive.string() + " is unchanged.\n");
    EXPECT_TRUE(same_bytes(read_file(archive), before));
}

TEST_F(ArcpatchTest, MissingOrEmptyParametersShowTheUsage)
{
    write_file(archive, build_mas(three_entries()));
    write_file(folder.file("new.bin"), "new");
    const std::string before = read_file(archive);
    // Message for a missing file, with the name resolved against the current folder.
    const auto missing = [&](const std::string& name) {
        return "File " + folder.file(name).string() + " not found.\n";
    };
    // An empty or missing argument gives only the usage. An archive or new file that is named but
    // absent adds the not-found line, and every case ends with exit code 2.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, ""},
        {{"game.mas"}, ""},
        {{"", "new.bin"}, ""},
        {{"game.mas", ""}, ""},
        {{"missing.mas", "new.bin"}, missing("missing.mas")},
        {{"game.mas", "missing.bin"}, missing("missing.bin")}};
    for (const auto& [args, named] : cases) {
        const ToolRun run = arcpatch(args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.output, start_lines + usage_lines + named);
    }
    EXPECT_TRUE(same_bytes(read_file(archive), before));
}

TEST_F(ArcpatchTest, ArchivesItCannotUseAreLeftAsTheyAre)
{
    // stray_magic and other_version each change one header byte of a valid archive, as their
    // labels in the table below name.
    std::string stray_magic = build_mas(three_entries());
    stray_magic[13] = '\x01';
    std::string other_version = build_mas(three_entries());
    other_version[10] = '1';
    std::string damaged_entry = build_mas(three_entries());
    // 24 + 256 is the start of the second directory record: 24 bytes of header, then one 256-byte
    // record, as the truncation case below also counts.
    damaged_entry[24 + 256 + 7] = '\x7F';  // second entry's data offset far past the end
    const std::string unchanged = archive.string() + " is unchanged.\n";
    const std::string not_supported = "Sorry, only CUBEMAS 4.10 (Quillet-2002) files are supported.\n" + unchanged;
    struct Case {
        std::string label;
        std::string bytes;
        std::string message;
        int exit_code;
    };
    // Every refusal ends with exit code 1 and says the archive is unchanged. A 3-entry archive cut
    // to 24 + 512 bytes holds only two of its 256-byte records, so it is reported as shorter than
    // its directory.
    const std::vector<Case> cases{
        {"non-zero byte after the version", stray_magic, not_supported, 1},
        {"other version", other_version, not_supported, 1},
        {"shorter than a header", std::string("CUBEMAS4.10\0\0", 13), not_supported, 1},
        {"no entries", build_mas({}), archive.string() + " holds no entries; it is unchanged.\n", 1},
        {"directory longer than the file", build_mas(three_entries()).substr(0, 24 + 256 * 2),
         archive.string() + " is shorter than its directory of 3 entries.\n" + unchanged, 1},
        {"entry data outside the file", damaged_entry,
         "The data of SECOND.DAT lie outside " + archive.string() + "; the archive is damaged.\n" + unchanged, 1},
    };
    // The new file's name matches the archive's second entry, so a usable archive would have had
    // that entry replaced.
    write_file(folder.file("second.dat"), "new data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_file(archive, c.bytes);
        const ToolRun run = arcpatch({"game.mas", "second.dat"});
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.output, start_lines + c.message);
        // The archive keeps its bytes, and no temp$$$.mas or copy is left in the folder.
        EXPECT_TRUE(same_bytes(read_file(archive), c.bytes));
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "second.dat"}));
    }
}

// Both files are made read-only before each run; the first run adds LOGO.BMP and the second finds
// and replaces it.
TEST_F(ArcpatchTest, ReadOnlyFilesAreAddedAndReplacedAndMadeWritable)
{
    write_file(archive, build_mas(three_entries()));
    write_file(folder.file("logo.bmp"), "first logo");
    for (const std::string expected : {"LOGO.BMP added.\n", "LOGO.BMP replaced.\n"}) {
        fs::permissions(archive, fs::perms::owner_read | fs::perms::group_read);
        fs::permissions(folder.file("logo.bmp"), fs::perms::owner_read | fs::perms::group_read);
        EXPECT_EQ(arcpatch({"game.mas", "logo.bmp"}).output, start_lines + expected);
        // After each run the new file is writable by its owner again.
        EXPECT_TRUE(owner_may_write(folder.file("logo.bmp")));
    }
    // Three entries plus the added one: the replacement did not add another.
    EXPECT_EQ(parse_mas(read_file(archive)).count, 4);
}

// The archive keeps its mode, and its group where the run may give it, whether temp$$$.mas is
// renamed over it or copied beside it from another file system.
TEST_F(ArcpatchTest, PatchedArchiveKeepsItsModeAndGroup)
{
    // Another group the test may give the archive, if there is one; without it only the mode is
    // checked.
    const std::optional<gid_t> group = another_group();
    write_file(folder.file("logo.bmp"), "logo");
    for (const bool copied_beside : {false, true})
        for (const mode_t mode : {0640, 0664, 0600, 0660, 0604}) {
            SCOPED_TRACE(std::string(copied_beside ? "copied beside it" : "renamed over it") + ", mode " + octal(mode));
            write_file(archive, build_mas(three_entries()));
            if (group) {
                // A uid of -1 leaves the owner as it is and changes only the group.
                ASSERT_EQ(::chown(archive.c_str(), static_cast<uid_t>(-1), *group), 0);
            }
            ASSERT_EQ(::chmod(archive.c_str(), mode), 0);

            // The copy-beside path needs the rename seam, so it runs the import in a child; the
            // rename path runs the program itself.
            const ToolRun run = copied_beside
                                    ? BackgroundRun(import_run(archive, folder.file("logo.bmp"), across_file_systems()),
                                                    folder.path())
                                          .finish()
                                    : arcpatch({"game.mas", "logo.bmp"});

            EXPECT_EQ(run.exit_code, 0) << run.output;
            EXPECT_EQ(parse_mas(read_file(archive)).count, 4);
            EXPECT_EQ(mode_of(archive), mode);
            if (group) {
                EXPECT_EQ(group_of(archive), *group);
            }
        }
}

// The new archive, in temp$$$.mas and in the copy beside an archive on another file system, is
// open to nobody else while it is written, whatever the umask; once written it takes the
// archive's group, mode and ACL.
TEST_F(ArcpatchTest, NewArchiveIsOpenToNobodyElseUntilItIsWritten)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can act as another user";
    // The folder is open to everyone, so only each file's own mode and ACL keep others out of the
    // new files.
    open_to_everyone(folder.path());
    write_file(folder.file("logo.bmp"), "logo");
    // Shows the stranger can reach files in this folder, so a "nobody else" result below comes
    // from the file itself.
    ASSERT_TRUE(may_open(stranger, strangers_group, folder.file("logo.bmp"), O_RDONLY));
    for (const bool copied_beside : {false, true})
        for (const PrivateFile& c : private_files()) {
            SCOPED_TRACE(std::string(copied_beside ? "copied beside it, " : "renamed over it, ") + c.label());
            write_file(archive, build_mas(three_entries()));
            if (!c.give_to(archive))
                GTEST_SKIP() << "the file system keeps no ACLs";
            const Permissions before = permissions_of(archive);
            arcpatch::RunSeams seams = copied_beside ? across_file_systems() : arcpatch::RunSeams{};
            // Reports at the two steps where temp$$$.mas exists and, on the copy path, at the step
            // where the copy beside the archive is partly written. The copy is found by its
            // game.mas.arcpatch- prefix. Each report goes into the run's output, so the expected
            // text below fixes how often each step is reached.
            seams.at_step = [&](arcpatch::Step step) {
                if (step == arcpatch::Step::temp_archive_made || step == arcpatch::Step::temp_archive_part_written)
                    std::cout << "temp$$$.mas: " << others_access(folder.file("temp$$$.mas")) << "\n";
                if (step == arcpatch::Step::copy_beside_part_written)
                    for (const std::string& name : folder.names())
                        if (name.starts_with("game.mas.arcpatch-"))
                            std::cout << "copy: " << others_access(folder.file(name)) << "\n";
            };

            // The umask is set inside the child, so it applies to the files the run makes and
            // leaves the test's own umask alone.
            const ToolRun run = BackgroundRun(
                                    [&] {
                ::umask(c.umask);
                return import_run(archive, folder.file("logo.bmp"), seams)();
                                    },
                                    folder.path())
                .finish();

            EXPECT_EQ(run.exit_code, 0);
            // Each temp$$$.mas step is reached once; the copy line appears only on the copy-beside
            // path.
            EXPECT_EQ(run.output, "temp$$$.mas: nobody else\ntemp$$$.mas: nobody else\n" +
                                      std::string(copied_beside ? "copy: nobody else\n" : "") + "LOGO.BMP added.\n");
            EXPECT_EQ(parse_mas(read_file(archive)).count, 4);
            // The archive ends with the mode, group and ACL it had before.
            EXPECT_EQ(permissions_of(archive), before);
        }
}

// A run killed at any step leaves nothing that others may open outside the archive's folder:
// temp$$$.mas is owner-only for its whole life in the current folder, open to all here, and the
// new archive is given the archive's permissions only beside it. The archive keeps its bytes and
// permissions, and the next run clears all that the killed one left.
TEST_F(ArcpatchTest, RunKilledAtAnyStepLeavesNothingOpenOutsideTheArchivesFolder)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can act as another user";
    using arcpatch::Step;
    // Each pair is a step to stop at and whether the rename fails as across file systems; the copy
    // step exists only on that path.
    const struct {
        Step step;
        bool across;
    } kills[] = {
        {Step::temp_archive_made, false},
        {Step::temp_archive_part_written, false},
        {Step::archive_about_to_be_replaced, false},
        {Step::new_archive_beside, false},
        {Step::new_archive_given_permissions, false},
        {Step::copy_beside_part_written, true},
        {Step::new_archive_beside, true},
        {Step::new_archive_given_permissions, true},
    };
    // An archive that is group-writable, shared by ACL with another user and readable by others.
    // None of those rights may reach a file in the current folder.
    const PrivateFile shared_archive{0664, 002, "u::rw-,u:" + std::to_string(other_user) + ":rw-,g::rw-,m::rw-,o::r--"};
    TempFolder current_folder;
    // Sticky and open to all, so only a file's own permissions keep others out of it.
    ASSERT_EQ(::chmod(current_folder.path().c_str(), 01777), 0);
    const Contents original{{"first.tga", noise(300'000, 1)}, {"second.dat", picture_data(300, 2)}};
    const std::string logo = picture_data(800, 5);
    write_file(folder.file("logo.bmp"), logo);
    // What others may do with each file in the current folder.
    const auto open_to_others = [&] {
        std::vector<std::string> open;
        for (const std::string& name : current_folder.names())
            if (const std::string access = others_access(current_folder.file(name)); access != "nobody else")
                open.push_back(name + ": " + access);
        return open;
    };

    for (const auto& kill : kills) {
        SCOPED_TRACE("killed at step " + std::to_string(static_cast<int>(kill.step)) +
                     (kill.across ? ", across file systems" : ""));
        write_file(archive, compressed_archive(original));
        if (!shared_archive.give_to(archive))
            GTEST_SKIP() << "the file system keeps no ACLs";
        const Permissions before = permissions_of(archive);
        const std::string bytes_before = read_file(archive);
        // The run stops at the step; the current folder is checked both while it is held and after
        // it is killed.
        BackgroundRun killed(import_run(archive, folder.file("logo.bmp"), holding_at(kill.step, kill.across)),
                             current_folder.path());
        ASSERT_TRUE(killed.await_output("held\n"));
        EXPECT_TRUE(open_to_others().empty()) << ::testing::PrintToString(open_to_others());
        killed.kill();
        EXPECT_TRUE(open_to_others().empty()) << ::testing::PrintToString(open_to_others());
        EXPECT_TRUE(same_bytes(read_file(archive), bytes_before));
        EXPECT_EQ(permissions_of(archive), before);

        // Absolute paths from the same current folder, where the killed run left its files; this
        // run must clear them.
        const ToolRun next = arcpatch_in(current_folder.path(), {archive.string(), folder.file("logo.bmp").string()});

        EXPECT_EQ(next.output, start_lines + "LOGO.BMP added.\n");
        EXPECT_TRUE(holds_exactly(archive, with(original, "LOGO.BMP", logo)));
        EXPECT_EQ(permissions_of(archive), before);
        // Nothing of the killed run or of this one is left in either folder.
        EXPECT_TRUE(current_folder.names().empty());
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp"}));
    }
}

// Users of one group share a folder (2775): a run of one holds temp$$$.mas, which only they may
// open, and a run of the other still waits its turn, as a run of the same user does. What a killed
// run left there is only its user's to clear: the other is told whose it is and what to do.
TEST_F(ArcpatchTest, AnotherUsersRunWaitsForItsTurnAndIsToldWhoseLeftOverIsInTheWay)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can act as another user";
    // A setgid, group-writable shared folder: files made there get the shared group, and both
    // users may create files in it.
    ASSERT_EQ(::chown(folder.path().c_str(), 0, shared_group), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 02775), 0);
    const fs::path temp_archive = folder.file("temp$$$.mas");
    const fs::path their_archive = folder.file("theirs.mas");
    const Contents original{{"first.tga", noise(300'000, 1)}, {"second.dat", picture_data(300, 2)}};
    const std::string logo = picture_data(800, 5);
    const fs::path logo_file = folder.write("logo.bmp", logo);
    // Runs as the other user in the shared group; 126 means the switch failed.
    const auto their_run = [&] {
        if (!become(other_user, shared_group))
            return 126;
        return import_run(their_archive, logo_file, {})();
    };
    // Acts as another run that has claimed temp$$$.mas: it makes a TempArchive and stops there
    // until it is released or killed.
    const auto holding_temp_archive = [&] {
        arcpatch::TempArchive temp(temp_archive, [] {});
        hold_here();
        return 0;
    };
    // Makes the archive the other user's, so their run may replace it.
    const auto write_their_archive = [&] {
        write_file(their_archive, compressed_archive(original));
        ASSERT_EQ(::chown(their_archive.c_str(), other_user, shared_group), 0);
    };

    write_their_archive();
    BackgroundRun holder(holding_temp_archive, folder.path());
    ASSERT_TRUE(holder.await_output("held\n"));
    // The held temp$$$.mas is closed to everyone but its owner, root here.
    EXPECT_EQ(others_access(temp_archive), "nobody else");
    BackgroundRun theirs(their_run, folder.path());
    const std::string waiting = "temp$$$.mas in " + folder.path().string() +
                                " is in use by another arcpatch run; waiting until it has finished.\n";
    // The other user's run must reach its waiting message before the holder is released.
    ASSERT_TRUE(theirs.await_output(waiting));
    holder.release();
    const ToolRun waited = theirs.finish();

    EXPECT_EQ(waited.exit_code, 0);
    EXPECT_EQ(waited.output, waiting + "LOGO.BMP added.\n");
    EXPECT_TRUE(holds_exactly(their_archive, with(original, "LOGO.BMP", logo)));

    write_their_archive();
    // Second part: a holder killed while holding temp$$$.mas leaves the file behind, owned by
    // root.
    BackgroundRun killed(holding_temp_archive, folder.path());
    ASSERT_TRUE(killed.await_output("held\n"));
    killed.kill();
    const ToolRun refused = BackgroundRun(their_run, folder.path()).finish();

    // The file is not the other user's own, so their run does not remove it; it ends with exit
    // code 1, naming the owner and what to do.
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.output, "temp$$$.mas in " + folder.path().string() +
                                  " belongs to user root and no run is using it (it may be left by a run of theirs "
                                  "that was killed); arcpatch removes only your own. Ask root to remove it, or run "
                                  "arcpatch from another folder.\n" +
                                  their_archive.string() + " is unchanged.\n");
    EXPECT_TRUE(holds_exactly(their_archive, original));
    // The left-over stays for its owner to clear.
    EXPECT_TRUE(fs::exists(temp_archive));
}

// Runs of three users on archives of their own, all at once from one shared folder (2775): each
// waits for its turn at temp$$$.mas, however the turns of the others fall, and every change is made.
TEST_F(ArcpatchTest, RunsOfSeveralUsersAtOnceInASharedFolderAllWaitTheirTurn)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can act as another user";
    ASSERT_EQ(::chown(folder.path().c_str(), 0, shared_group), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 02775), 0);
    // Small entries keep each of the 18 runs short.
    const Contents original{{"first.tga", noise(20'000, 1)}};
    const std::string logo = noise(20'000, 5);
    const fs::path logo_file = folder.write("logo.bmp", logo);
    const std::string program = tool_path("arcpatch").string();
    std::vector<fs::path> archives;
    std::vector<std::unique_ptr<BackgroundRun>> runs;
    // Three users with six archives each: 18 runs started together from the shared folder. Each
    // child switches user and execs the tool itself, so its output starts with the banner, and the
    // checks look only at the end.
    for (const uid_t user : {other_user, other_user + 1, other_user + 2})
        for (int i = 0; i < 6; ++i) {
            const fs::path their_archive = folder.file(std::to_string(user) + "-" + std::to_string(i) + ".mas");
            write_file(their_archive, compressed_archive(original));
            ASSERT_EQ(::chown(their_archive.c_str(), user, shared_group), 0);
            archives.push_back(their_archive);
            runs.push_back(std::make_unique<BackgroundRun>(
                [&, user, their_archive] {
                if (!become(user, shared_group))
                    return 126;
                ::execl(program.c_str(), program.c_str(), their_archive.c_str(), logo_file.c_str(), nullptr);
                // Reached only if execl fails.
                return 127;
                },
                folder.path()));
        }

    for (const std::unique_ptr<BackgroundRun>& run : runs) {
        const ToolRun done = run->finish();
        EXPECT_EQ(done.exit_code, 0) << done.output;
        EXPECT_TRUE(done.output.ends_with("LOGO.BMP added.\n")) << done.output;
    }
    for (const fs::path& their_archive : archives)
        EXPECT_TRUE(holds_exactly(their_archive, with(original, "LOGO.BMP", logo))) << their_archive;
    // 18 archives and logo.bmp: no run left temp$$$.mas or a copy behind.
    EXPECT_EQ(folder.names().size(), archives.size() + 1) << "nothing but the archives and the new file";
}

// On an overlay whose upper layer lies on another file system, as live systems have it, the device
// that names a file is not the one its locks are filed under. A second run of the same user and a
// run of another user still wait their turn at temp$$$.mas.
TEST_F(ArcpatchTest, RunsOnAnOverlayOfTwoFileSystemsWaitTheirTurn)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can mount file systems and act as another user";
    TempFolder lower;
    TempFolder upper;
    open_to_everyone(folder.path());
    const fs::path merged = folder.file("merged");
    fs::create_directory(merged);
    // Inside a new mount namespace, a tmpfs on `upper` puts the upper layer on another file system
    // than the lower one, and the overlay is mounted at `merged`. If any step fails, make returns
    // nothing and the test skips.
    const std::optional<MountNamespace> overlay = MountNamespace::make([&] {
        const fs::path changes = upper.file("changes");
        const fs::path work = upper.file("work");
        const std::string layers = "lowerdir=" + lower.path().string() + ",upperdir=" + changes.string() +
                                   ",workdir=" + work.string();
        return ::mount("tmpfs", upper.path().c_str(), "tmpfs", 0, nullptr) == 0 &&
               ::mkdir(changes.c_str(), 0755) == 0 && ::mkdir(work.c_str(), 0755) == 0 &&
               ::mount("overlay", merged.c_str(), "overlay", 0, layers.c_str()) == 0;
    });
    if (!overlay)
        GTEST_SKIP() << "no overlay can be mounted here";
    // The path through which the test reaches merged's files from outside the namespace; the
    // chown, chmod and writes below go through it.
    const fs::path seen = overlay->seen_inside(merged);
    ASSERT_EQ(::chown(seen.c_str(), 0, shared_group), 0);
    ASSERT_EQ(::chmod(seen.c_str(), 02775), 0);
    const Contents original{{"first.tga", noise(300'000, 1)}, {"second.dat", picture_data(300, 2)}};
    const std::string logo = picture_data(800, 5);
    write_file(seen / "logo.bmp", logo);
    const std::string waiting = "temp$$$.mas in " + merged.string() +
                                " is in use by another arcpatch run; waiting until it has finished.\n";

    // First the same user as the holder, root, then another user in the shared group.
    for (const uid_t user : {uid_t{0}, other_user}) {
        SCOPED_TRACE(user == 0 ? "the same user" : "another user");
        write_file(seen / "game.mas", compressed_archive(original));
        ASSERT_EQ(::chown((seen / "game.mas").c_str(), user, shared_group), 0);
        BackgroundRun holder(
            [&] {
            // The child joins the namespace with the overlay before it touches merged.
            if (!overlay->enter(merged))
                return 126;
            arcpatch::TempArchive temp(merged / "temp$$$.mas", [] {});
            hold_here();
            return 0;
            },
            folder.path());
        ASSERT_TRUE(holder.await_output("held\n"));
        BackgroundRun waiter(
            [&] {
            if (!overlay->enter(merged) || !become(user, shared_group))
                return 126;
            return import_run(merged / "game.mas", merged / "logo.bmp", {})();
            },
            folder.path());
        // The waiting message names merged, the folder as the runs see it inside the namespace.
        ASSERT_TRUE(waiter.await_output(waiting));
        holder.release();
        const ToolRun waited = waiter.finish();

        EXPECT_EQ(waited.exit_code, 0);
        EXPECT_EQ(waited.output, waiting + "LOGO.BMP added.\n");
        EXPECT_TRUE(holds_exactly(seen / "game.mas", with(original, "LOGO.BMP", logo)));
        // The holder also ends normally once released.
        EXPECT_EQ(holder.finish().exit_code, 0);
    }
}

// Without /proc (a mount namespace with nothing there) a run makes its files at their names in the
// folder's turn, moved or copied beside the archive. Another user's temp$$$.mas, whose holder only
// /proc could tell, is named as such, and the archive stays as it was. Nothing is left behind.
TEST_F(ArcpatchTest, RunsWithoutProcChangeTheArchiveOrSayWhatTheyNeed)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can hide /proc and act as another user";
    // A tmpfs over /proc inside the namespace leaves /proc empty for the runs made there.
    const std::optional<MountNamespace> no_proc = MountNamespace::make([] {
        return ::mount("tmpfs", "/proc", "tmpfs", 0, nullptr) == 0;
    });
    if (!no_proc)
        GTEST_SKIP() << "/proc cannot be hidden here";
    ASSERT_EQ(::chown(folder.path().c_str(), 0, shared_group), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 02775), 0);
    const Contents original{{"first.tga", noise(300'000, 1)}, {"second.dat", picture_data(300, 2)}};
    const std::string logo = picture_data(800, 5);
    const fs::path logo_file = folder.write("logo.bmp", logo);
    // Rewrites the archive for the other user, then runs the import as that user inside the
    // namespace, with `seams`.
    const auto their_run = [&](const arcpatch::RunSeams& seams) {
        write_file(archive, compressed_archive(original));
        // EXPECT rather than ASSERT, because the lambda returns a ToolRun and gtest's ASSERT
        // macros work only in functions returning void.
        EXPECT_EQ(::chown(archive.c_str(), other_user, shared_group), 0);
        return BackgroundRun(
                   [&] {
            if (!no_proc->enter(folder.path()) || !become(other_user, shared_group))
                return 126;
            return import_run(archive, logo_file, seams)();
                   },
                   folder.path())
            .finish();
    };

    // Both the rename path and the copy path must work without /proc and leave only the archive
    // and the new file.
    for (const bool across : {false, true}) {
        SCOPED_TRACE(across ? "copied beside the archive" : "moved beside the archive");
        const ToolRun run = their_run(across ? across_file_systems() : arcpatch::RunSeams{});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output, "LOGO.BMP added.\n");
        EXPECT_TRUE(holds_exactly(archive, with(original, "LOGO.BMP", logo)));
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp"}));
    }

    // Written by the test, so it is owned by root and no process holds it. Without /proc the other
    // user's run cannot tell that, so it refuses.
    write_file(folder.file("temp$$$.mas"), "left by a run of root's");
    const ToolRun refused = their_run({});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.output, "temp$$$.mas in " + folder.path().string() +
                                  " belongs to user root, and arcpatch needs /proc to tell whether a run of theirs is "
                                  "using it. Try again when it is gone, or run arcpatch from another folder.\n" +
                                  archive.string() + " is unchanged.\n");
    EXPECT_TRUE(holds_exactly(archive, original));
    // The root-owned file is left in place.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp", "temp$$$.mas"}));
}

// The archive's owner changes its mode, group and ACL while a run waits for its turn at
// temp$$$.mas: the run gives the new archive the permissions as they are when it is done.
TEST_F(ArcpatchTest, PermissionsChangedWhileARunWaitsStand)
{
    const std::optional<gid_t> group = another_group();
    if (!group)
        GTEST_SKIP() << "no other group to give the archive";
    // The owner's later permissions, mode 0640 with an ACL for another user, applied while the run
    // waits.
    const PrivateFile changed{0640, 022, "u::rw-,u:" + std::to_string(other_user) + ":rw-,g::r--,m::rw-,o::---"};
    const Contents original{{"first.tga", noise(300'000, 1)}, {"second.dat", picture_data(300, 2)}};
    write_file(archive, compressed_archive(original));
    // A starting mode unlike the later one, so the final check shows which one the run used.
    ASSERT_EQ(::chmod(archive.c_str(), 0644), 0);
    const fs::path other_archive = folder.file("other.mas");
    write_file(other_archive, compressed_archive(original));
    write_file(folder.file("logo.bmp"), "logo");
    // Holds temp$$$.mas, part-written for other.mas in the same folder, so a run on game.mas has
    // to wait its turn.
    BackgroundRun holder(import_run(other_archive, folder.file("logo.bmp"),
                                    holding_at(arcpatch::Step::temp_archive_part_written)),
                         folder.path());
    ASSERT_TRUE(holder.await_output("held\n"));
    BackgroundRun waiting(tool_path("arcpatch"), {"game.mas", "logo.bmp"}, folder.path());
    // The archive's permissions are changed only after the run is waiting.
    ASSERT_TRUE(waiting.await_output("is in use by another arcpatch run; waiting until it has finished.\n"));

    if (!changed.give_to(archive))
        GTEST_SKIP() << "the file system keeps no ACLs";
    const Permissions after_change = permissions_of(archive);
    holder.release();

    EXPECT_EQ(holder.finish().exit_code, 0);
    EXPECT_EQ(waiting.finish().exit_code, 0);
    // Two original entries plus LOGO.BMP.
    EXPECT_EQ(parse_mas(read_file(archive)).count, 3);
    EXPECT_EQ(permissions_of(archive), after_change);
}

// A name as long as the folder takes (255 bytes) leaves no room to add to it: the file beside the
// archive gets a shorter form of it, and the next run still knows that as the archive's own.
TEST_F(ArcpatchTest, ArchiveWithTheLongestNameIsChanged)
{
    // 251 'a's and ".mas" make 255 bytes, the longest name the folder takes.
    const fs::path longest = folder.file(std::string(251, 'a') + ".mas");
    const Contents original{{"first.tga", noise(3000, 1)}};
    write_file(folder.file("logo.bmp"), "logo");
    for (const bool across : {false, true}) {
        SCOPED_TRACE(across ? "copied beside it" : "moved beside it");
        write_file(longest, compressed_archive(original));
        const arcpatch::RunSeams seams = across ? across_file_systems() : arcpatch::RunSeams{};
        arcpatch::RunSeams killed_seams = seams;
        // The first run is killed once the new archive beside the old one has its permissions, so
        // that file is left behind.
        killed_seams.at_step = [](arcpatch::Step step) {
            if (step == arcpatch::Step::new_archive_given_permissions)
                ::raise(SIGKILL);
        };
        BackgroundRun(import_run(longest, folder.file("logo.bmp"), killed_seams), folder.path()).finish();
        EXPECT_EQ(folder.names().size(), across ? 4u : 3u) << "the archive, its new form beside it, the new file, "
                                                              "and temp$$$.mas where it was copied";

        // A second run with the same seams must know the killed run's file beside the archive as
        // its own and clear it, though its name had to be shortened.
        const ToolRun run = BackgroundRun(import_run(longest, folder.file("logo.bmp"), seams), folder.path()).finish();

        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output, "LOGO.BMP added.\n");
        EXPECT_TRUE(holds_exactly(longest, with(original, "LOGO.BMP", "logo")));
        // Only the archive and the new file remain.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{longest.filename().string(), "logo.bmp"}));
    }
}

// The set-id bits stay when the archive's owner patches it, though a write by an owner without
// privileges clears them; a run by anyone else makes a file of its own, which never gets them (its
// group digit is then the mask of the ACL that keeps the old owner's access).
TEST_F(ArcpatchTest, SetIdBitsStayOnlyWithTheArchivesOwnerAndGroup)
{
    if (!may_act_as_other_users())
        GTEST_SKIP() << "only root can act as another user";
    // Each case gives the archive's mode, whether its owner (the other user) or root runs the
    // import, whether the copy path is taken, and the mode expected afterwards.
    const struct {
        mode_t mode;
        bool run_by_owner;
        bool copied_beside;
        mode_t after;
    } cases[] = {
        {02775, true, false, 02775}, {04755, true, false, 04755}, {06775, true, true, 06775},
        {04755, false, false, 0775}, {02775, false, true, 0775},
    };
    // The folder belongs to the other user, so that user's run may make files beside the archive.
    ASSERT_EQ(::chown(folder.path().c_str(), other_user, shared_group), 0);
    const fs::path logo = folder.write("logo.bmp", "logo");
    for (const auto& c : cases) {
        SCOPED_TRACE(octal(c.mode) + (c.run_by_owner ? " by its owner" : " by root") +
                     (c.copied_beside ? ", copied beside it" : ""));
        write_file(archive, build_mas(three_entries()));
        ASSERT_EQ(::chown(archive.c_str(), other_user, shared_group), 0);
        ASSERT_EQ(::chmod(archive.c_str(), c.mode), 0);
        const arcpatch::RunSeams seams = c.copied_beside ? across_file_systems() : arcpatch::RunSeams{};

        const ToolRun run = BackgroundRun(
                                [&] {
            // When run_by_owner is false the child stays root, and the run makes a file of its
            // own.
            if (c.run_by_owner && !become(other_user, shared_group))
                return 126;
            return import_run(archive, logo, seams)();
                                },
                                folder.path())
            .finish();

        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(parse_mas(read_file(archive)).count, 4);
        // Compared as octal strings, so a failure prints readable modes; for example, 04755 run by
        // root must end as 0775.
        EXPECT_EQ(octal(mode_of(archive)), octal(c.after));
    }
}

// A directory at the new file's name cannot be read, so the run stops before touching the archive.
TEST_F(ArcpatchTest, UnreadableNewFileEndsWithExitCode1)
{
    const std::string original = build_mas(three_entries());
    write_file(archive, original);
    fs::create_directory(folder.file("logo.bmp"));  // exists, but reading it fails even for root

    const ToolRun run = arcpatch({"game.mas", "logo.bmp"});

    EXPECT_EQ(run.exit_code, 1);
    // The system's text for the failed read follows the name, then the note that the archive is
    // unchanged.
    EXPECT_EQ(run.output, start_lines + "Cannot read " + folder.file("logo.bmp").string() + ": Is a directory\n" +
                              archive.string() + " is unchanged.\n");
    EXPECT_TRUE(same_bytes(read_file(archive), original));
}

TEST_F(ArcpatchTest, UnwritableTemporaryArchiveLeavesTheArchive)
{
    const std::string original = build_mas(three_entries());
    write_file(archive, original);
    write_file(folder.file("logo.bmp"), "logo");
    // A directory where temp$$$.mas should be made, so it cannot be opened as a file.
    fs::create_directory(folder.file("temp$$$.mas"));

    const ToolRun run = arcpatch({"game.mas", "logo.bmp"});

    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, start_lines + "Cannot open " + folder.file("temp$$$.mas").string() + ": Is a directory\n" +
                              archive.string() + " is unchanged.\n");
    EXPECT_TRUE(same_bytes(read_file(archive), original));
    // The run leaves in place what it could not open.
    EXPECT_TRUE(fs::is_directory(folder.file("temp$$$.mas")));

    // The archive is checked before temp$$$.mas is needed.
    write_file(archive, "not an archive at all");
    EXPECT_EQ(arcpatch({"game.mas", "logo.bmp"}).output,
              start_lines + "Sorry, only CUBEMAS 4.10 (Quillet-2002) files are supported.\n" + archive.string() +
                  " is unchanged.\n");
}

// The user's own temp$$$.mas (notes, say) is not arcpatch's: a run that changes nothing leaves
// it be, and a run that would rewrite the archive refuses rather than remove it.
TEST_F(ArcpatchTest, UsersOwnTemporaryArchiveFileIsNeverRemoved)
{
    const fs::path temp_archive = folder.file("temp$$$.mas");
    // Notes with CR LF line ends, compared byte for byte afterwards.
    const std::string notes = "my set-up notes\r\n";
    const std::string unchanged = archive.string() + " is unchanged.\n";
    // Two archives the run refuses before it would need temp$$$.mas, and one it would patch. Each
    // case must keep the notes as they were and end with exit code 1.
    const std::vector<std::array<std::string, 3>> cases{
        {"not an archive", "plain text", "Sorry, only CUBEMAS 4.10 (Quillet-2002) files are supported.\n" + unchanged},
        {"no entries", build_mas({}), archive.string() + " holds no entries; it is unchanged.\n"},
        {"an archive to patch", build_mas(three_entries()),
         temp_archive.string() +
             " is not a left-over of an arcpatch run of yours; arcpatch does not remove it. Move it away and try "
             "again.\n" +
             unchanged},
    };
    write_file(folder.file("logo.bmp"), "logo");
    for (const auto& [label, bytes, message] : cases) {
        SCOPED_TRACE(label);
        write_file(archive, bytes);
        write_file(temp_archive, notes);
        // Backdates the notes by an hour; the run must still leave them, so the file's age does
        // not make it a left-over.
        fs::last_write_time(temp_archive, fs::file_time_type::clock::now() - std::chrono::hours(1));

        const ToolRun run = arcpatch({"game.mas", "logo.bmp"});

        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, start_lines + message);
        EXPECT_EQ(read_file(temp_archive), notes);
        EXPECT_TRUE(same_bytes(read_file(archive), bytes));
    }
}

// A file of the user's that bears the scratch name is neither patched nor taken over.
TEST_F(ArcpatchTest, FilesNamedLikeTheTemporaryFileAreRefused)
{
    const fs::path temp_archive = folder.file("temp$$$.mas");
    const std::string original = build_mas(three_entries());
    // temp$$$.mas given first as the archive, then as the new file; both are refused with exit
    // code 1.
    for (const auto& [args, role] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"temp$$$.mas", "logo.bmp"}, "archive"}, {{"game.mas", "temp$$$.mas"}, "new file"}}) {
        write_file(temp_archive, original);
        write_file(archive, original);
        write_file(folder.file("logo.bmp"), "logo");

        const ToolRun run = arcpatch(args);

        EXPECT_EQ(run.exit_code, 1);
        // args[0] is the archive in both cases, so the message always names the archive as
        // unchanged.
        EXPECT_EQ(run.output, start_lines + "The " + role + " cannot be temp$$$.mas in the current folder.\n" +
                                  folder.file(args[0]).string() + " is unchanged.\n");
        EXPECT_TRUE(same_bytes(read_file(temp_archive), original));
        EXPECT_TRUE(same_bytes(read_file(archive), original));
    }
}

// Two runs on two archives in one folder share the scratch name: one waits for the other, and
// no run ever renames the other's archive over its own.
TEST_F(ArcpatchTest, TwoRunsInOneFolderNeverPatchEachOthersArchive)
{
    struct Run {
        std::string archive;
        std::string new_file;
        std::string original;
        std::string logo;
        ToolRun result;
    };
    // Two independent runs in one folder, a.mas with a.bmp and b.mas with b.bmp. Different seeds
    // make their data differ, so an entry taken from the other archive shows.
    std::array<Run, 2> runs;
    for (unsigned seed = 0; seed < 2; ++seed) {
        Run& run = runs[seed];
        run.archive = std::string(1, static_cast<char>('a' + seed)) + ".mas";
        run.new_file = std::string(1, static_cast<char>('a' + seed)) + ".bmp";
        // A 3 MB first entry makes each run long enough for the two to overlap.
        run.original = build_mas({mas_entry("first.tga", noise(3'000'000, 10 + seed), 20),
                                  mas_entry("second.dat", noise(2000, 20 + seed))});
        run.logo = picture_data(2000, 30 + seed);
        write_file(folder.file(run.new_file), run.logo);
    }

    // Eight rounds with fresh archives, each starting both runs on threads at once.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (Run& run : runs)
            write_file(folder.file(run.archive), run.original);
        std::array<std::thread, 2> threads;
        for (std::size_t i = 0; i < runs.size(); ++i)
            threads[i] = std::thread([&, i] { runs[i].result = arcpatch({runs[i].archive, runs[i].new_file}); });
        for (std::thread& thread : threads)
            thread.join();

        for (const Run& run : runs) {
            SCOPED_TRACE(run.archive);
            EXPECT_EQ(run.result.exit_code, 0) << run.result.output;
            const MasArchive archive = parse_mas(read_file(folder.file(run.archive)));
            const MasArchive original = parse_mas(run.original);
            ASSERT_EQ(archive.count, 3);
            // Both old entries must hold this archive's own stored bytes, not the other run's.
            for (std::size_t i = 0; i < 2; ++i)
                EXPECT_TRUE(same_bytes(archive.entries[i].stored, original.entries[i].stored));
            EXPECT_TRUE(same_bytes(inflated(archive.entries[2]), run.logo));
        }
        // The shared scratch name is gone after both runs.
        EXPECT_FALSE(fs::exists(folder.file("temp$$$.mas")));
    }
}

// A link at the scratch name is never written through, whether it leads somewhere or nowhere.
TEST_F(ArcpatchTest, LinkAtTheTemporaryNameIsRefused)
{
    TempFolder elsewhere;
    const fs::path precious = elsewhere.write("precious.txt", "precious user data");
    const fs::path temp_archive = folder.file("temp$$$.mas");
    const std::string original = build_mas(three_entries());
    write_file(folder.file("logo.bmp"), "logo");
    // A link to an existing file and a link to a name that does not exist yet; a write through the
    // second would create a file where it points.
    for (const fs::path& target : {precious, elsewhere.file("nothing yet")}) {
        SCOPED_TRACE(target.filename().string());
        write_file(archive, original);
        fs::remove(temp_archive);
        fs::create_symlink(target, temp_archive);

        const ToolRun run = arcpatch({"game.mas", "logo.bmp"});

        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, start_lines + temp_archive.string() +
                                  " is a symbolic link; arcpatch does not write through it. Remove the link and try "
                                  "again.\n" +
                                  archive.string() + " is unchanged.\n");
        // The link stays, the archive is untouched, and no file appears where the link points.
        EXPECT_TRUE(fs::is_symlink(temp_archive));
        EXPECT_TRUE(same_bytes(read_file(archive), original));
        EXPECT_FALSE(fs::is_symlink(archive));
        EXPECT_EQ(elsewhere.names(), std::vector<std::string>{"precious.txt"});
        EXPECT_EQ(read_file(precious), "precious user data");
    }
}

// While another run holds temp$$$.mas a run waits for it and leaves it alone; once that run is
// killed, what it left is a left-over, and the waiting run takes it over.
TEST_F(ArcpatchTest, HeldTemporaryIsWaitedForAndTakenOverWhenItsRunIsKilled)
{
    const fs::path temp_archive = folder.file("temp$$$.mas");
    const std::string original = build_mas(three_entries());
    write_file(archive, original);
    write_file(folder.file("logo.bmp"), "logo");
    BackgroundRun other_run(
        [&] {
        // Claims temp$$$.mas and writes into it, then stops until killed.
        arcpatch::TempArchive temp(temp_archive, [] {});
        temp.file().write("another run's work");
        hold_here();
        return 0;
        },
        folder.path());
    ASSERT_TRUE(other_run.await_output("held\n")) << "the other run could not claim temp$$$.mas";

    BackgroundRun waiting(tool_path("arcpatch"), {"game.mas", "logo.bmp"}, folder.path());
    const std::string waiting_line = "temp$$$.mas in " + folder.path().string() +
                                     " is in use by another arcpatch run; waiting until it has finished.\n";
    ASSERT_TRUE(waiting.await_output(waiting_line));
    // While waiting, the run touches neither the archive nor the other run's temp$$$.mas.
    EXPECT_TRUE(same_bytes(read_file(archive), original));
    EXPECT_EQ(read_file(temp_archive), "another run's work");

    // Killing the holder ends its hold on temp$$$.mas; the waiting run then takes the file over
    // and finishes.
    other_run.kill();
    const ToolRun taken_over = waiting.finish();

    EXPECT_EQ(taken_over.exit_code, 0);
    EXPECT_EQ(taken_over.output, start_lines + waiting_line + "LOGO.BMP added.\n");
    EXPECT_EQ(parse_mas(read_file(archive)).count, 4);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp"}));
}

// A run started without its output, as a service or a careless script may start it, that has
// to wait its turn: its archive is opened where the output was, and what the run says must go
// nowhere rather than into the archive.
TEST_F(ArcpatchTest, RunStartedWithoutItsOutputWritesNothingIntoTheArchive)
{
    const Contents original{{"first.tga", noise(300'000, 1)}, {"second.dat", picture_data(300, 2)}};
    const std::string logo = picture_data(800, 5);
    write_file(folder.file("logo.bmp"), logo);
    // First with standard output closed, then with standard error closed as well.
    for (const std::vector<int>& closed :
         {std::vector<int>{STDOUT_FILENO}, std::vector<int>{STDOUT_FILENO, STDERR_FILENO}}) {
        SCOPED_TRACE("closed: " + ::testing::PrintToString(closed));
        write_file(archive, compressed_archive(original));
        BackgroundRun other_run(
            [&] {
            arcpatch::TempArchive temp(folder.file("temp$$$.mas"), [] {});
            hold_here();
            return 0;
            },
            folder.path());
        ASSERT_TRUE(other_run.await_output("held\n"));

        // The run starts with those descriptors closed, so the first files it opens get their
        // numbers.
        BackgroundRun without_output(tool_path("arcpatch"), {"game.mas", "logo.bmp"}, folder.path(), closed);
        // The run holds a lock on its archive while it waits for temp$$$.mas, which shows it has
        // reached the wait.
        ASSERT_TRUE(await_lock_held_elsewhere(archive));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it says that it waits
        other_run.kill();
        const ToolRun run = without_output.finish();

        EXPECT_EQ(run.exit_code, 0);
        EXPECT_TRUE(holds_exactly(archive, with(original, "LOGO.BMP", logo)));
        // The banner and the waiting message both contain "arcpatch", so its absence shows neither
        // was written into the archive.
        EXPECT_EQ(read_file(archive).find("arcpatch"), std::string::npos);
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp"}));
    }
}

// Whether the file system of `folder` can make unnamed files, as arcpatch makes temp$$$.mas there.
bool makes_unnamed_files(const fs::path& folder)
{
    // O_TMPFILE on the folder makes a file with no name; closing it discards the file, so the
    // probe leaves nothing.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// Two runs whose archives are each other's temp$$$.mas: each holds its archive, which the other
// would write its new archive to. Neither may wait for the other: each ends, saying why, and
// changes nothing, whether the archives are the user's files or left-overs of killed runs.
TEST_F(ArcpatchTest, RunsWhoseArchivesAreEachOthersTemporaryFileBothEnd)
{
    const std::string original = build_mas(three_entries());
    for (const bool left_overs : {false, true}) {
        SCOPED_TRACE(left_overs ? "left-overs of killed runs" : "the user's archives");
        TempFolder first_folder;
        TempFolder second_folder;
        // Crossed: each run's archive lies at the other folder's scratch name.
        const fs::path first_archive = second_folder.file("temp$$$.mas");
        const fs::path second_archive = first_folder.file("temp$$$.mas");
        for (const fs::path& archive_path : {first_archive, second_archive}) {
            write_file(archive_path, original);
            if (left_overs) {
                // Marked as a temp archive, the mark the run puts on temp$$$.mas.
                ASSERT_TRUE(put_arcpatch_mark(archive_path, "temp archive"));
            }
        }
        const fs::path first_new_file = first_folder.write("a.dat", "first");
        const fs::path second_new_file = second_folder.write("b.dat", "second");
        // The first run stops after reading its new file, while it holds its own archive.
        BackgroundRun first(import_run(first_archive, first_new_file, holding_at(arcpatch::Step::new_file_read)),
                            first_folder.path());
        ASSERT_TRUE(first.await_output("held\n"));

        // The second run needs the first's archive as its scratch file and finds it held, so it
        // ends at once instead of waiting.
        const ToolRun second = BackgroundRun(tool_path("arcpatch"), {second_archive.string(), second_new_file.string()},
                                             second_folder.path())
                                   .finish();
        first.release();
        const ToolRun first_run = first.finish();

        EXPECT_EQ(second.exit_code, 1);
        EXPECT_EQ(second.output, start_lines + first_archive.string() +
                                     " is held by another run and is not marked as an arcpatch run's new archive (it "
                                     "may be the archive another run is changing); arcpatch does not wait for it. Try "
                                     "again when that run has finished.\n" +
                                     second_archive.string() + " is unchanged.\n");
        EXPECT_EQ(first_run.exit_code, 1);
        // Once released, the first run finds the second's archive at its scratch name and, marked
        // or not, does not remove it.
        EXPECT_EQ(first_run.output, "held\n" + second_archive.string() +
                                        " is not a left-over of an arcpatch run of yours; arcpatch does not remove "
                                        "it. Move it away and try again.\n" +
                                        first_archive.string() + " is unchanged.\n");
        EXPECT_TRUE(same_bytes(read_file(first_archive), original));
        EXPECT_TRUE(same_bytes(read_file(second_archive), original));
        // Each folder keeps only its new file and the archive at temp$$$.mas.
        EXPECT_EQ(first_folder.names(), (std::vector<std::string>{"a.dat", "temp$$$.mas"}));
        EXPECT_EQ(second_folder.names(), (std::vector<std::string>{"b.dat", "temp$$$.mas"}));
    }
}

// A second run started while the first is held at a step waits for the first and then works on
// what it left: both changes are in the archive and every entry is whole, from one current
// folder or from two. A second run on another archive in the same folder waits only for
// temp$$$.mas, even for a first run held the moment temp$$$.mas appears, as a loaded machine may
// hold it.
TEST_F(ArcpatchTest, OverlappingRunsBothChangeTheArchive)
{
    using arcpatch::Step;
    // The step the first run holds at, whether the second run starts from another folder, and
    // whether it works on other.mas.
    struct Overlap {
        std::string label;
        Step step;
        bool second_elsewhere;
        bool other_archive;
    };
    const std::vector<Overlap> overlaps{
        {"reading its new file, one folder", Step::new_file_read, false, false},
        {"reading its new file, two folders", Step::new_file_read, true, false},
        {"writing temp$$$.mas, one folder", Step::temp_archive_part_written, false, false},
        {"writing temp$$$.mas, two folders", Step::temp_archive_part_written, true, false},
        {"moving temp$$$.mas, one folder", Step::archive_about_to_be_replaced, false, false},
        {"moving temp$$$.mas, two folders", Step::archive_about_to_be_replaced, true, false},
        {"copying to another file system, one folder", Step::copy_beside_part_written, false, false},
        {"copying to another file system, two folders", Step::copy_beside_part_written, true, false},
        {"temp$$$.mas just made, other archive", Step::temp_archive_made, false, true},
        {"writing temp$$$.mas, other archive", Step::temp_archive_part_written, false, true},
        {"moving temp$$$.mas, other archive", Step::archive_about_to_be_replaced, false, true},
    };
    const Contents original{
        {"first.tga", noise(300'000, 1)}, {"second.dat", picture_data(300, 2)}, {"third.bmp", noise(200'000, 3)}};
    const std::string new_second = picture_data(6000, 4);
    const std::string logo = picture_data(800, 5);
    write_file(folder.file("second.dat"), new_second);
    write_file(folder.file("logo.bmp"), logo);
    const fs::path other_archive = folder.file("other.mas");
    // For a second run on the same archive, the waiting line names the archive; for another
    // archive it names temp$$$.mas and its folder.
    const std::string archive_waiting = archive.string() +
                                        " is being changed by another arcpatch run; waiting until it has finished.\n";
    const std::string temp_waiting = "temp$$$.mas in " + folder.path().string() +
                                     " is in use by another arcpatch run; waiting until it has finished.\n";

    for (const Overlap& overlap : overlaps) {
        SCOPED_TRACE(overlap.label);
        if (overlap.step == Step::temp_archive_made && !makes_unnamed_files(folder.path()))
            continue;  // temp$$$.mas is made at its name there, then locked: no run waits for it meanwhile
        TempFolder elsewhere;
        write_file(archive, compressed_archive(original));
        write_file(other_archive, compressed_archive(original));
        // Only the copy step needs the rename to fail across file systems.
        const auto seams = holding_at(overlap.step, overlap.step == Step::copy_beside_part_written);
        const std::string waiting = overlap.other_archive ? temp_waiting : archive_waiting;

        // Starts the held first run, then the program with the given arguments. first_held and
        // second_awaited report whether each reached its point.
        const OverlappingRuns runs = run_overlapping(import_run(archive, folder.file("second.dat"), seams),
                                                     folder.path(), tool_path("arcpatch"),
                                                     {(overlap.other_archive ? other_archive : archive).string(),
                                                      folder.file("logo.bmp").string()},
                                                     overlap.second_elsewhere ? elsewhere.path() : folder.path(),
                                                     waiting);

        ASSERT_TRUE(runs.first_held) << runs.first.output;
        EXPECT_TRUE(runs.second_awaited);
        EXPECT_EQ(runs.first.exit_code, 0);
        // The first run goes through import_run, so its output has no banner.
        EXPECT_EQ(runs.first.output, "held\nSECOND.DAT replaced.\n");
        EXPECT_EQ(runs.second.exit_code, 0);
        EXPECT_EQ(runs.second.output, start_lines + waiting + "LOGO.BMP added.\n");
        const Contents replaced = with(original, "second.dat", new_second);
        if (overlap.other_archive) {
            EXPECT_TRUE(holds_exactly(archive, replaced));
            EXPECT_TRUE(holds_exactly(other_archive, with(original, "LOGO.BMP", logo)));
        } else {
            // On the same archive both changes land: second.dat replaced and LOGO.BMP added.
            EXPECT_TRUE(holds_exactly(archive, with(replaced, "LOGO.BMP", logo)));
        }
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp", "other.mas", "second.dat"}));
        // A second run from elsewhere leaves nothing in its own current folder.
        EXPECT_TRUE(elsewhere.names().empty());
    }
}

// A run killed while it copies the new archive beside an archive on another file system leaves
// temp$$$.mas marked as its left-over, and the copy beside the archive marked as its own: the
// next run on the archive takes the one over and removes the other. It leaves every file it did
// not make, whatever its name, and the copies of other archives. Where the machine has one file
// system, a rename that fails as across file systems stands in.
TEST_F(ArcpatchTest, RunKilledWhileCopyingToAnotherFileSystemLeavesLeftOversTheNextRunClearsAway)
{
    const Contents original{{"first.tga", noise(300'000, 1)}, {"second.dat", picture_data(300, 2)}};
    const std::string logo = picture_data(800, 5);
    write_file(folder.file("logo.bmp"), logo);
    // Names that look like arcpatch's files: a plain suffix, the copy naming without a mark,
    // another archive, and that archive's copy, which is marked below. None belongs to this
    // archive's run, so all must survive.
    const std::vector<std::string> kept_files{"game.mas.Qw3rTy", "game.mas.arcpatch-Qw3rTy", "other.mas",
                                              "other.mas.arcpatch-Ab12Cd"};
    struct Case {
        std::string label;
        fs::path archive_parent;
        fs::path current_parent;
        bool stand_in;
    };
    // Counts as another file system only when stat shows it on another device.
    const fs::path other_file_system = "/dev/shm";
    // Three ways to reach the copy path: a failing rename with everything in the temp folder, the
    // current folder on the other file system, or the archive there.
    const std::vector<Case> cases{
        {"rename fails as across file systems", fs::temp_directory_path(), fs::temp_directory_path(), true},
        {"current folder on another file system", fs::temp_directory_path(), other_file_system, false},
        {"archive on another file system", other_file_system, fs::temp_directory_path(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.stand_in && !on_another_file_system(other_file_system, folder.path()))
            continue;  // no second file system here: the stand-in covers the case
        if (!holds_user_attributes(c.archive_parent))
            continue;  // tmpfs before Linux 6.6: a copy there cannot be marked, so it is left alone
        TempFolder archive_folder(c.archive_parent);
        TempFolder current_folder(c.current_parent);
        const fs::path archive_here = archive_folder.file("game.mas");
        write_file(archive_here, compressed_archive(original));
        for (const std::string& name : kept_files)
            write_file(archive_folder.file(name), "kept " + name);
        // Given the mark, yet it is other.mas's copy, and the next run must still leave it.
        ASSERT_TRUE(put_arcpatch_mark(archive_folder.file("other.mas.arcpatch-Ab12Cd"), "archive copy"));
        const std::string before = read_file(archive_here);
        BackgroundRun killed(import_run(archive_here, folder.file("logo.bmp"),
                                        holding_at(arcpatch::Step::copy_beside_part_written, c.stand_in)),
                             current_folder.path());
        ASSERT_TRUE(killed.await_output("held\n"));
        killed.kill();
        EXPECT_TRUE(same_bytes(read_file(archive_here), before));
        // After the kill, the current folder holds only temp$$$.mas. The archive folder holds six
        // names: the archive, the four kept files and the partial copy.
        EXPECT_EQ(current_folder.names(), std::vector<std::string>{"temp$$$.mas"});
        EXPECT_EQ(archive_folder.names().size(), kept_files.size() + 2) << "the archive and the copy beside it";

        const ToolRun next = run_program(tool_path("arcpatch"),
                                         {archive_here.string(), folder.file("logo.bmp").string()},
                                         current_folder.path());

        EXPECT_EQ(next.exit_code, 0);
        EXPECT_EQ(next.output, start_lines + "LOGO.BMP added.\n");
        EXPECT_TRUE(holds_exactly(archive_here, with(original, "LOGO.BMP", logo)));
        // The run took temp$$$.mas over and removed the copy, leaving the current folder empty.
        EXPECT_TRUE(current_folder.names().empty());
        EXPECT_EQ(archive_folder.names(),
                  (std::vector<std::string>{"game.mas", "game.mas.Qw3rTy", "game.mas.arcpatch-Qw3rTy", "other.mas",
                                            "other.mas.arcpatch-Ab12Cd"}));
        for (const std::string& name : kept_files)
            EXPECT_EQ(read_file(archive_folder.file(name)), "kept " + name);
    }
}

TEST_F(ArcpatchTest, ArchiveOnAnotherFileSystemIsReplacedThroughACopyBesideIt)
{
    const fs::path other_file_system = "/dev/shm";
    if (!on_another_file_system(other_file_system, folder.path()))
        GTEST_SKIP() << "no second file system to work in";
    // temp$$$.mas is made on the other file system, so the new archive reaches the archive's
    // folder as a copy beside it.
    TempFolder current_folder(other_file_system);
    write_file(archive, build_mas(three_entries()));
    fs::permissions(archive, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string logo = picture_data(500, 6);
    write_file(folder.file("logo.bmp"), logo);

    const ToolRun run = arcpatch_in(current_folder.path(), {archive.string(), folder.file("logo.bmp").string()});

    EXPECT_EQ(run.output, start_lines + "LOGO.BMP added.\n");
    // The 0640 mode set before the run survives the copy.
    EXPECT_EQ(mode_of(archive), 0640u);
    const MasArchive after = parse_mas(read_file(archive));
    ASSERT_EQ(after.count, 4);
    EXPECT_TRUE(same_bytes(inflated(after.entries[3]), logo));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp"}));
    EXPECT_TRUE(current_folder.names().empty());
}

TEST_F(ArcpatchTest, ArchiveReachedThroughALinkIsReplacedWhereItLiesAndTheLinkStays)
{
    TempFolder link_folder;
    const fs::path link = link_folder.file("game.mas");
    // The link in another folder points at the archive in `folder`; the arguments are relative to
    // the link's folder.
    fs::create_symlink(archive, link);
    write_file(archive, build_mas(three_entries()));
    const std::string logo = picture_data(500, 7);
    write_file(link_folder.file("logo.bmp"), logo);

    const ToolRun run = arcpatch_in(link_folder.path(), {"game.mas", "logo.bmp"});

    EXPECT_EQ(run.output, start_lines + "LOGO.BMP added.\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), archive);
    const MasArchive after = parse_mas(read_file(archive));
    ASSERT_EQ(after.count, 4);
    EXPECT_TRUE(same_bytes(inflated(after.entries[3]), logo));
    // Only the archive is in its folder; the new file lies next to the link.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"game.mas"});
    EXPECT_EQ(link_folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp"}));
}

// A folder where no file can be made, neither temp$$$.mas moved in nor a copy beside the archive.
// Root ignores permission bits; the immutable attribute holds for root too.
TEST_F(ArcpatchTest, FailedReplacementKeepsTheArchiveWhole)
{
    TempFolder current_folder;
    const std::string original = build_mas(three_entries());
    write_file(archive, original);
    write_file(folder.file("logo.bmp"), "logo");
    const auto locked = ImmutableFlag::make(folder.path());
    if (!locked)
        GTEST_SKIP() << "chattr +i is not available here";

    // temp$$$.mas is made in another current folder, so the failure comes when the run tries to
    // bring the new archive into the archive's locked folder.
    const ToolRun run = arcpatch_in(current_folder.path(), {archive.string(), folder.file("logo.bmp").string()});

    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, start_lines + "Unable to replace " + archive.string() +
                              " by temp$$$.mas (Cannot write in the folder " + folder.path().string() +
                              ": Operation not permitted).\n" + archive.string() + " is unchanged.\n")
        << "names the folder, not a file it never made";
    EXPECT_TRUE(same_bytes(read_file(archive), original));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"game.mas", "logo.bmp"}));
    // The run also removes its temp$$$.mas from the current folder after the failure.
    EXPECT_TRUE(current_folder.names().empty());
}

TEST_F(ArcpatchTest, ArchiveThatCannotBeMadeWritableIsReported)
{
    const std::string original = build_mas(three_entries());
    write_file(archive, original);
    write_file(folder.file("logo.bmp"), "logo");
    // The archive itself made immutable, so it cannot be made writable; the program reports that
    // with its read-only medium text.
    const auto locked = ImmutableFlag::make(archive);
    if (!locked)
        GTEST_SKIP() << "chattr +i is not available here";

    const ToolRun run = arcpatch({"game.mas", "logo.bmp"});

    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, start_lines +
                              "This file appears to be on a read-only medium (like a CD-ROM) \n"
                              "so importing is not possible and will be disabled.\n" +
                              archive.string() + " is unchanged.\n");
    EXPECT_TRUE(same_bytes(read_file(archive), original));
}

}  // namespace
}  // namespace lapscope::test
