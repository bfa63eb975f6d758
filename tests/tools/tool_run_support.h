#pragma once

// Running the console tools as a user would, in folders of their own, and the outside helpers
// their tests lean on (Python's zlib as an independent decoder, chattr for failures that hold
// even for root).

#include <filesystem>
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

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);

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
