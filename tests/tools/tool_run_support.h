#pragma once

// Running the console tools as a user would, in folders of their own, and the outside helpers
// their tests lean on (Python's zlib as an independent decoder, chattr for failures that hold
// even for root).

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace lapscope::test {

struct ToolRun {
    int exit_code = -1;
    std::string output;  // standard output
};

// The installed tool beside lapscope.
std::filesystem::path tool_path(std::string_view name);

// Runs `program` (a path, or a name looked up on PATH) with `args` in `folder`.
ToolRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& folder);

// A run in the background, in a folder of its own: a tool, or a piece of one that a child process
// of the test runs. While it runs the test can await a text in its output, release it where it
// holds, or kill it; a run still going at the end is killed.
class BackgroundRun {
public:
    // Runs `program` (a path, or a name looked up on PATH) with `args`, started without the
    // standard streams in `closed_streams`, as a service or a careless script may start it.
    BackgroundRun(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& folder, const std::vector<int>& closed_streams = {});
    // Runs `body` in a child process; what it returns is the exit code.
    BackgroundRun(const std::function<int()>& body, const std::filesystem::path& folder);
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;
    ~BackgroundRun();

    // Reads the output until it holds `text`; false when the run ended first.
    bool await_output(std::string_view text);
    // Lets a body that called hold_here() go on.
    void release();
    // SIGKILL, as a user's kill -9 or a power cut would end it.
    void kill();
    // Waits for the end: the exit code and the whole output. A run that has not ended after a
    // long while is stuck: it is killed, and its exit code is -1.
    ToolRun finish();

private:
    void start(const std::filesystem::path& folder, const std::function<void()>& in_child);

    pid_t child_ = -1;
    int input_ = -1;   // the run's standard input
    int output_ = -1;  // its standard output
    std::string seen_;
};

// In a BackgroundRun's body: says "held" on the output and waits until the test releases it.
void hold_here();

// Two runs that overlap for certain: the tool `program` starts once `first_body` is held (it
// calls hold_here()), and the first goes on once the second's output holds `awaited`.
struct OverlappingRuns {
    bool first_held = false;
    bool second_awaited = false;
    ToolRun first;
    ToolRun second;
};
OverlappingRuns run_overlapping(const std::function<int()>& first_body, const std::filesystem::path& first_folder,
                                const std::filesystem::path& program, const std::vector<std::string>& args,
                                const std::filesystem::path& second_folder, std::string_view awaited);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);

// A group other than the test's own that the test may give its files: any for root, else one of
// the user's other groups; nothing when the user has no other.
std::optional<gid_t> another_group();

// Sets the immutable attribute, which stops changes even by root; cleared again on destruction.
// make() gives nothing where the file system or the user cannot set it.
class ImmutableFlag {
public:
    static std::optional<ImmutableFlag> make(const std::filesystem::path& path);
    ImmutableFlag(ImmutableFlag&& other) noexcept;
    ImmutableFlag& operator=(ImmutableFlag&&) = delete;
    ~ImmutableFlag();

private:
    explicit ImmutableFlag(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

// Inflates `stream` with Python's zlib. Nothing unless it is exactly one complete zlib stream.
std::optional<std::string> inflate_with_python(std::string_view stream, const TempFolder& scratch);

}  // namespace lapscope::test
