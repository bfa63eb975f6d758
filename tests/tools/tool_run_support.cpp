#include "tools/tool_run_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "lapscope/data/base/whole_file.h"

namespace lapscope::test {

namespace fs = std::filesystem;

std::filesystem::path tool_path(std::string_view name)
{
    return std::filesystem::path(LAPSCOPE_BINARY_DIR) / "sim" / "lapscope" / name;
}

ToolRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& folder)
{
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (::chdir(folder.c_str()) == 0)
            ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    ToolRun run;
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(pipe_ends[0], chunk, sizeof chunk)) > 0)
        run.output.append(chunk, static_cast<std::size_t>(got));
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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

std::optional<ImmutableFlag> ImmutableFlag::make(const std::filesystem::path& path)
{
    if (run_program("chattr", {"+i", path.string()}, "/").exit_code != 0)
        return std::nullopt;
    return ImmutableFlag(path);
}

ImmutableFlag::ImmutableFlag(ImmutableFlag&& other) noexcept : path_(std::move(other.path_))
{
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
    const ToolRun run = run_program(python,
                                    {"-c",
                                     "import sys, zlib\n"
                                     "decoder = zlib.decompressobj()\n"
                                     "data = decoder.decompress(open(sys.argv[1], 'rb').read())\n"
                                     "if not decoder.eof or decoder.unused_data: sys.exit(3)\n"
                                     "open(sys.argv[2], 'wb').write(data)\n",
                                     stream_file.string(), data_file.string()},
                                    scratch.path());
    std::filesystem::remove(stream_file);
    if (run.exit_code != 0)
        return std::nullopt;
    std::string data = read_file(data_file);
    std::filesystem::remove(data_file);
    return data;
}

}  // namespace lapscope::test
