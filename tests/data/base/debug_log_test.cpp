/*
 * Tests DebugLog, which writes to debug.log in the folder it is given. A previous run's log is
 * kept until the first message, or start_afresh, empties it. Each message becomes a line of date
 * and time, a colon and the text, ended by CR LF, and the capital message BREAK writes a line of
 * 70 dashes instead. A path that cannot hold the log is skipped without throwing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lapscope/data/base/debug_log.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

// This process's descriptors open on `file`.
std::vector<int> descriptors_open_on(const std::filesystem::path& file)
{
    // Each entry in /proc/self/fd links to a file this process has open; the error code keeps
    // entries that cannot be compared from throwing.
    std::vector<int> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::equivalent(entry.path(), file, error))
            descriptors.push_back(std::stoi(entry.path().filename().string()));
    }
    return descriptors;
}

TEST(DebugLog, FirstMessageOfARunEmptiesTheLog)
{
    TempFolder folder;
    folder.write("debug.log", "previous run\r\n");
    DebugLog log(folder.path());
    log.debug_log("reading from telemetry file");
    log.debug_log("second");

    const auto text = folder.read("debug.log");
    EXPECT_EQ(text.find("previous run"), std::string::npos);
    const auto first_end = text.find("\r\n");
    ASSERT_NE(first_end, std::string::npos);
    const auto first = text.substr(0, first_end);
    const std::string message = ": reading from telemetry file";
    ASSERT_GT(first.size(), message.size());
    EXPECT_TRUE(first.ends_with(message)) << first;
    EXPECT_NE(first.find_first_of("0123456789"), std::string::npos) << "date and time before the message";
    EXPECT_TRUE(text.ends_with(": second\r\n")) << text;
}

TEST(DebugLog, RunWithoutMessagesLeavesThePreviousLog)
{
    TempFolder folder;
    folder.write("debug.log", "previous run\r\n");
    {
        DebugLog log(folder.path());
    }
    EXPECT_EQ(folder.read("debug.log"), "previous run\r\n");
}

TEST(DebugLog, AFreshStartEmptiesThePreviousLogBeforeAnyMessage)
{
    TempFolder folder;
    folder.write("debug.log", "previous run\r\n");
    DebugLog log(folder.path());
    EXPECT_TRUE(log.start_afresh());
    EXPECT_EQ(folder.read("debug.log"), "");
    log.debug_log("after the start");
    EXPECT_TRUE(folder.read("debug.log").ends_with(": after the start\r\n"));

    DebugLog in_place_of_a_folder(folder.write("file", "x"));
    // Given a file where a folder is expected, start_afresh reports false because the log cannot
    // be emptied.
    EXPECT_FALSE(in_place_of_a_folder.start_afresh());
}

TEST(DebugLog, BreakWritesASeparatorOnlyInCapitals)
{
    TempFolder folder;
    {
        DebugLog log(folder.path());
        log.debug_log("BREAK");
        log.debug_log("break");
        log.debug_log("");
    }
    const auto text = folder.read("debug.log");
    const auto separator = std::string(70, '-') + "\r\n";
    ASSERT_TRUE(text.starts_with(separator)) << text;
    const auto rest = text.substr(separator.size());
    const auto second_end = rest.find("\r\n");
    EXPECT_TRUE(rest.substr(0, second_end).ends_with(": break"));
    // Lower-case break is an ordinary message, so its line is longer than the bare text by the
    // date and time before it.
    EXPECT_GT(second_end, std::string(": break").size());
    EXPECT_TRUE(rest.ends_with(": \r\n")) << "an empty message leaves the date and time";
}

// The log stays open for the whole run: a program started meanwhile must not get it.
TEST(DebugLog, TheOpenLogIsClosedForStartedPrograms)
{
    TempFolder folder;
    DebugLog log(folder.path());
    log.debug_log("the log is open");
    const std::vector<int> descriptors = descriptors_open_on(log.path());
    ASSERT_EQ(descriptors.size(), 1u);
    // FD_CLOEXEC on the one descriptor means it is closed in any program this process starts.
    EXPECT_NE(fcntl(descriptors.front(), F_GETFD) & FD_CLOEXEC, 0);
}

TEST(DebugLog, UnwritableLogIsSkippedQuietly)
{
    TempFolder folder;
    const auto not_a_folder = folder.write("file", "x");
    DebugLog log(not_a_folder);
    EXPECT_NO_THROW({
        log.debug_log("first");
        log.debug_log("BREAK");
        log.debug_log("more");
    });
    DebugLog missing(folder.path() / "no" / "such" / "folder");
    EXPECT_NO_THROW(missing.debug_log("first"));
    // Logging to a missing folder does not create it.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no"));
}

}  // namespace
}  // namespace lapscope
