/*
 * Starts tools, or test bodies, in forked child processes whose standard input and output are
 * pipes held by the test. Through them a test reads the output as it comes, waits for a text,
 * releases a body blocked in hold_here by writing one byte, kills the child, or waits for its exit
 * code. A BackgroundRun is started in its constructor and ended by finish or kill; its destructor
 * kills a child still running.
 */
#include "tools/tool_run_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "lapscope/data/base/whole_file.h"

namespace lapscope::test {

namespace fs = std::filesystem;

std::filesystem::path tool_path(std::string_view name)
{
    // LAPSCOPE_BINARY_DIR comes from the build; the tools sit under sim/lapscope in it.
    return std::filesystem::path(LAPSCOPE_BINARY_DIR) / "sim" / "lapscope" / name;
}

namespace {

// Only a run that never says what the test awaits, or never ends, meets this: a broken run, not a
// slow one.
constexpr int stuck_after_ms = 120'000;

}  // namespace

BackgroundRun::BackgroundRun(const std::filesystem::path& program, const std::vector<std::string>& args,
                             const std::filesystem::path& folder, const std::vector<int>& closed_streams)
{
    // The argv pointers point into program and args; they stay valid because start forks inside
    // this constructor.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // If execvp fails, the lambda returns and start ends the child with exit code 127.
    start(folder, [&argv, &closed_streams] {
        for (const int fd : closed_streams)
            ::close(fd);
        ::execvp(argv[0], argv.data());
    });
}

BackgroundRun::BackgroundRun(const std::function<int()>& body, const std::filesystem::path& folder)
{
    start(folder, [&body] {
        // A body that throws prints the message on standard output and exits with 126.
        int exit_code = 126;
        try {
            exit_code = body();
        } catch (const std::exception& failure) {
            std::cout << failure.what() << '\n';
        }
        std::cout.flush();
        ::_exit(exit_code);
    });
}

void BackgroundRun::start(const std::filesystem::path& folder, const std::function<void()>& in_child)
{
    int input[2];
    int output[2];
    // O_CLOEXEC keeps the pipe ends out of an executed tool; the dup2 copies made below for stdin
    // and stdout lack that flag.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    // What the test has buffered must not come out a second time from the child.
    std::cout.flush();
    std::fflush(nullptr);
    child_ = ::fork();
    if (child_ < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child_ == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        if (::chdir(folder.c_str()) == 0)
            in_child();
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    // The parent closes the child's ends, so a read of the output sees end of file once the child
    // has exited.
    input_ = input[1];
    output_ = output[0];
}

BackgroundRun::~BackgroundRun()
{
    if (child_ > 0)
        kill();
    ::close(input_);
    ::close(output_);
}

bool BackgroundRun::await_output(std::string_view text)
{
    // seen_ keeps everything read so far, so text from an earlier call still counts, and text
    // split over two reads is found.
    while (seen_.find(text) == std::string::npos) {
        pollfd readable{output_, POLLIN, 0};
        if (::poll(&readable, 1, stuck_after_ms) == 0)
            return false;
        char chunk[4096];
        const ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file: the child ended without printing the text.
        if (got <= 0)
            return false;
        seen_.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
}

void BackgroundRun::release()
{
    if (::write(input_, "!", 1) != 1)
        throw std::system_error(errno, std::generic_category(), "release");
}

void BackgroundRun::kill()
{
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    // Reset so that the destructor does not signal the reaped process id again.
    child_ = -1;
}

ToolRun BackgroundRun::finish()
{
    // One deadline for the whole run, so a child that writes now and then cannot stretch the wait
    // beyond 120 seconds.
    const auto stuck_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(stuck_after_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stuck_at -
                                                                                std::chrono::steady_clock::now());
        pollfd readable{output_, POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&readable, 1, static_cast<int>(left.count())) : 0;
        if (ready == 0) {
            kill();
            return {-1, seen_ + "<stuck: killed>"};
        }
        // A failed poll, such as one interrupted by a signal, is retried against the same
        // deadline.
        if (ready < 0)
            continue;
        char chunk[4096];
        const ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        seen_.append(chunk, static_cast<std::size_t>(got));
    }
    int status = 0;
    ::waitpid(child_, &status, 0);
    child_ = -1;
    // A run ended by a signal, as by kill(), reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, seen_};
}

void hold_here()
{
    // endl flushes, so the test sees held before the child blocks.
    std::cout << "held" << std::endl;
    char released = 0;
    // Any byte, or end of file on standard input, lets the body go on.
    while (::read(STDIN_FILENO, &released, 1) < 0 && errno == EINTR) {}
}

OverlappingRuns run_overlapping(const std::function<int()>& first_body, const std::filesystem::path& first_folder,
                                const std::filesystem::path& program, const std::vector<std::string>& args,
                                const std::filesystem::path& second_folder, std::string_view awaited)
{
    OverlappingRuns runs;
    BackgroundRun first(first_body, first_folder);
    runs.first_held = first.await_output("held\n");
    // If the first body never holds, the second is never started.
    if (!runs.first_held) {
        runs.first = first.finish();
        return runs;
    }
    BackgroundRun second(program, args, second_folder);
    runs.second_awaited = second.await_output(awaited);
    first.release();
    runs.first = first.finish();
    runs.second = second.finish();
    return runs;
}

ToolRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& folder)
{
    return BackgroundRun(program, args, folder).finish();
}

std::string read_file(const std::filesystem::path& path)
{
    std::optional<std::string> bytes = read_whole_file(path);
    if (!bytes)
        throw std::runtime_error("cannot read " + path.string());
    return *bytes;
}

void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

std::optional<gid_t> another_group()
{
    const gid_t own = ::getegid();
    if (::geteuid() == 0)
        return own + 4242;  // root may give any group, even one without a name
    // The first getgroups call only counts; a failing call gives -1, which max turns into an empty
    // list.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (const gid_t group : groups)
        if (group != own)
            return group;
    return std::nullopt;
}

std::optional<ImmutableFlag> ImmutableFlag::make(const std::filesystem::path& path)
{
    // Run from /; a chattr that fails for lack of permission or file system support gives nothing.
    if (run_program("chattr", {"+i", path.string()}, "/").exit_code != 0)
        return std::nullopt;
    return ImmutableFlag(path);
}

ImmutableFlag::ImmutableFlag(ImmutableFlag&& other) noexcept : path_(std::move(other.path_))
{
    // Only the moved-to object keeps the path, so the flag is cleared once.
    other.path_.clear();
}

ImmutableFlag::~ImmutableFlag()
{
    if (!path_.empty())
        run_program("chattr", {"-i", path_.string()}, "/");
}

std::optional<std::string> inflate_with_python(std::string_view stream, const TempFolder& scratch)
{
    const auto stream_file = scratch.file("stream.z");
    const auto data_file = scratch.file("stream.data");
    write_file(stream_file, stream);
    // Debian's own python3 where it is: it starts faster than a version manager's shim.
    const fs::path python = fs::exists("/usr/bin/python3") ? fs::path("/usr/bin/python3") : fs::path("python3");
    // The script exits non-zero when the input is not one complete zlib stream or has bytes after
    // it, and the caller then gets nothing.
    const ToolRun run = run_program(python,
                                    {"-c",
                                     "import sys, zlib\n"
                                     "decoder = zlib.decompressobj()\n"
                                     "data = decoder.decompress(open(sys.argv[1], 'rb').read())\n"
                                     "if not decoder.eof or decoder.unused_data: sys.exit(3)\n"
                                     "open(sys.argv[2], 'wb').write(data)\n",
                                     stream_file.string(), data_file.string()},
                                    scratch.path());
    // The scratch files are removed so that the same folder serves for further streams.
    std::filesystem::remove(stream_file);
    if (run.exit_code != 0)
        return std::nullopt;
    std::string data = read_file(data_file);
    std::filesystem::remove(data_file);
    return data;
}

}  // namespace lapscope::test
