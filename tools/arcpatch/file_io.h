#pragma once

// Thin POSIX file access with failures that carry a printable message and the error number.

#include "lapscope/data/base/open_file_name.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace arcpatch {

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message, int error_number = 0)
        : std::runtime_error(message)
        , error_number_(error_number)
    {
    }
    int error_number() const { return error_number_; }

private:
    int error_number_;
};

// The characters that make a name of File::create_unique unique: letters and digits.
inline constexpr std::size_t unique_name_characters = 6;

// An open file, closed when it goes out of scope.
class File {
public:
    // Throws Failure, with errno, when the file cannot be opened.
    File(const std::filesystem::path& path, int flags, mode_t mode = 0666);
    // Creates a new file, owner-only, named `prefix` followed by unique characters. Throws
    // Failure, naming the folder, when no file can be made there.
    static File create_unique(const std::filesystem::path& prefix);
    // Takes over an open descriptor of the file at `path`.
    static File adopt(int fd, std::filesystem::path path) { return File(fd, std::move(path)); }
    // This open file, which now lies at `path`.
    File at_name(std::filesystem::path path) && { return File(std::exchange(fd_, -1), std::move(path)); }
    File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    std::int64_t size() const;
    // Reads up to `count` bytes; fewer only at the end of the file.
    std::size_t read(char* bytes, std::size_t count);
    void write(std::string_view bytes);
    // Appends this file's bytes [from, to) to `target`.
    void copy_range_to(File& target, std::int64_t from, std::int64_t to) const;
    // Flushes the data to the disk; a late write error shows here.
    void sync();
    // The file's owner, group, mode, size and times.
    struct stat status() const;
    // Removes the file from its folder while its name still holds it, ignoring a failure: used
    // only to tidy up.
    void remove_if_at_name() const;
    const std::filesystem::path& path() const { return path_; }
    int descriptor() const { return fd_; }

private:
    File(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    [[noreturn]] void fail(std::string_view action) const;

    int fd_;
    std::filesystem::path path_;
};

// Throws Failure "<action> <path>: <why>", with the reason and number of errno.
[[noreturn]] void fail_with_errno(std::string_view action, const std::filesystem::path& path);

// Moves a file to a new name, never over a file there (renameat2 with RENAME_NOREPLACE): 0, or
// -1 with errno (EEXIST when the name is taken, EXDEV across file systems).
int rename_to_new_name(const char* from, const char* to);

using lapscope::is_at_name;

// The whole content of a file.
std::string read_whole_file(const std::filesystem::path& path);

// Gives the owner write permission (the read-only flag) and tells whether the file can now be
// written.
bool make_owner_writable(const std::filesystem::path& path);

}  // namespace arcpatch
