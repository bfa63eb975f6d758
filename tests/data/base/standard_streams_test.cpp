/*
 * Tests fill_missing_standard_streams in forked children. Each child points descriptors 0, 1 and 2
 * at one file, closes some of them, calls the function and writes what each descriptor then names
 * to a report. The parent checks that the report shows every closed descriptor naming /dev/null
 * and every open one still naming the file.
 */
#include "lapscope/data/base/standard_streams.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/temp_folder.h"

namespace lapscope {
namespace {

// In a child whose standard streams all name `stream`, closes those in `closed`, fills the
// missing ones and writes what descriptors 0, 1 and 2 then name, one a line, to `report`.
void fill_in_child(const std::filesystem::path& stream, const std::vector<int>& closed,
                   const std::filesystem::path& report)
{
    // The closing and reopening happen in a child so that the test process's own standard streams
    // are left alone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, skipping the test process's exit handlers and flushing; its
    // status tells the parent whether the whole report was written.
    if (child == 0) {
        const int opened = open(stream.c_str(), O_RDWR);
        for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
            dup2(opened, fd);
        close(opened);
        // Closed descriptors become the lowest free numbers, which is where a new open lands, so
        // the function is shown exactly these gaps.
        for (const int fd : closed)
            close(fd);
        fill_missing_standard_streams();
        std::string named;
        for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
            char target[4096];
            // readlink adds no terminating null, so the name is built from the returned length; a
            // closed descriptor makes readlink fail and is reported as "closed".
            const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
            named += (length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "closed") + "\n";
        }
        // The report is opened only after all three are read; opened earlier, it would take the
        // number of a closed standard descriptor.
        const int out = open(report.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        _exit(write(out, named.data(), named.size()) == static_cast<ssize_t>(named.size()) ? 0 : 1);
    }
    int status = 0;
    // Both checks must pass, so a child that crashed or could not write its report fails the test
    // here.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(StandardStreams, TheMissingOnesNameDevNullAndTheOthersStay)
{
    TempFolder folder;
    const std::filesystem::path stream = folder.write("stream", "");
    // The path is resolved because /proc/self/fd shows a file's resolved path, not the one it was
    // opened by.
    const std::string kept = std::filesystem::canonical(stream).string() + "\n";
    const std::string filled = "/dev/null\n";
    const struct {
        std::vector<int> closed;
        std::string named;
    } cases[] = {
        {{}, kept + kept + kept},
        {{STDIN_FILENO}, filled + kept + kept},
        {{STDOUT_FILENO, STDERR_FILENO}, kept + filled + filled},
        {{STDERR_FILENO}, kept + kept + filled},
        {{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}, filled + filled + filled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.closed));
        const std::filesystem::path report = folder.path() / "report";
        // The report is removed between cases because the child opens it without O_TRUNC, so a
        // shorter report would keep old bytes after its end.
        std::filesystem::remove(report);
        fill_in_child(stream, c.closed, report);
        EXPECT_EQ(folder.read("report"), c.named);
    }
}

}  // namespace
}  // namespace lapscope
