/*
 * Wraps POSIX descriptors in File, which owns one descriptor and the path used in its messages.
 * Each failed call becomes a Failure that carries errno's text and number. Reads and writes retry
 * on EINTR and loop over short transfers. Copies use pread, so the source's file position is never
 * moved. The free functions cover no-replace renames, whole-file reads and the owner write bit.
 */
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <vector>

namespace arcpatch {
namespace {

constexpr std::size_t copy_chunk_size = 1 << 20;

// A buffer for moving `bytes` bytes: no bigger than needed, so small files cost little.
std::vector<char> chunk_for(std::int64_t bytes)
{
    // Clamping to at least 1 gives an empty or negative range a usable buffer; for example, 300
    // bytes get 300, and 5 MiB get the 1 MiB cap.
    return std::vector<char>(static_cast<std::size_t>(std::clamp<std::int64_t>(bytes, 1, copy_chunk_size)));
}

}  // namespace

void fail_with_errno(std::string_view action, const std::filesystem::path& path)
{
    // errno is saved before the message is built, since the string allocations may change it.
    const int error_number = errno;
    throw Failure(std::string(action) + " " + path.string() + ": " + std::strerror(error_number), error_number);
}

File::File(const std::filesystem::path& path, int flags, mode_t mode)
    : fd_(::open(path.c_str(), flags | O_CLOEXEC, mode))
    , path_(path)
{
    if (fd_ < 0)
        fail("Cannot open");
}

File File::create_unique(const std::filesystem::path& prefix)
{
    std::string name = prefix.string() + std::string(unique_name_characters, 'X');
    // mkostemp replaces the six trailing X's in `name` in place, so `name` ends up as the path of
    // the file it made.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        fail_with_errno("Cannot write in the folder", prefix.parent_path());
    return File(fd, name);
}

File::~File()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void File::fail(std::string_view action) const
{
    fail_with_errno(action, path_);
}

std::int64_t File::size() const
{
    return status().st_size;
}

std::size_t File::read(char* bytes, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("Cannot read");
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void File::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            fail("Cannot write");
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

void File::copy_range_to(File& target, std::int64_t from, std::int64_t to) const
{
    std::vector<char> chunk = chunk_for(to - from);
    while (from < to) {
        // Each pread takes at most one buffer, read at offset `from`; for example, 2.5 MiB are
        // read as 1 MiB, 1 MiB, then 0.5 MiB.
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(to - from, chunk.size()));
        const ssize_t got = ::pread(fd_, chunk.data(), wanted, from);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("Cannot read");
        // Zero bytes before `to` means the source ended early; the Failure then carries no error
        // number.
        if (got == 0)
            throw Failure(path_.string() + " became shorter while it was copied.");
        target.write(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        from += got;
    }
}

void File::sync()
{
    if (::fsync(fd_) != 0)
        fail("Cannot write");
}

void File::remove_if_at_name() const
{
    // The unlink's result is ignored; it runs only while is_at_name reports that the name still
    // leads to this descriptor.
    if (is_at_name(fd_, path_))
        ::unlink(path_.c_str());
}

struct stat File::status() const
{
    struct stat status {};
    if (::fstat(fd_, &status) != 0)
        fail("Cannot read the attributes of");
    return status;
}

int rename_to_new_name(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

std::string read_whole_file(const std::filesystem::path& path)
{
    File file(path, O_RDONLY);
    std::string content;
    std::vector<char> chunk = chunk_for(file.size());
    while (const std::size_t got = file.read(chunk.data(), chunk.size()))
        content.append(chunk.data(), got);
    return content;
}

bool make_owner_writable(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    // The 07777 mask keeps the permission bits and drops the file-type bits; for example, mode
    // 0444 becomes 0644. access then checks writability as it now stands, which may still fail.
    if ((status.st_mode & S_IWUSR) == 0 && ::chmod(path.c_str(), (status.st_mode & 07777) | S_IWUSR) != 0)
        return false;
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace arcpatch
