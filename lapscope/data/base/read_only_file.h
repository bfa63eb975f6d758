#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace lapscope {

// Why a path could not be opened as a file to read.
class FileNotOpened : public std::runtime_error {
public:
    enum class Reason { missing, folder, fifo, socket, device, failed };

    FileNotOpened(Reason reason, const std::string& what) : std::runtime_error(what), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// What tells that an open file's bytes changed: its length and its modification time, to the
// nanosecond, which a write in place sets even where it keeps the length. Not its change time:
// a rename over its path changes that (the file loses its name), but none of its bytes.
struct FileStamp {
    int64_t size = 0;
    int64_t modified_ns = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of what `path` names now, whatever kind of file it is; none when nothing is there
// or the system cannot tell.
std::optional<FileStamp> stamp_at(const std::filesystem::path& path);

// A plain file opened for reading at any offset. Several threads may read one file at once: no
// read moves a shared position.
class ReadOnlyFile {
public:
    // Opens without blocking (a FIFO put at the path would wait for a writer) and checks the
    // type of what was opened, not of what the path names before or after. Throws FileNotOpened.
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Reads up to `size` bytes from `offset` into `into`; fewer only where the file ends or
    // cannot be read further.
    std::size_t read_at(int64_t offset, uint8_t* into, std::size_t size) const;
    // The stamp of the file opened, whatever its path names by now. Throws std::runtime_error
    // when the system cannot tell it.
    FileStamp stamp() const;

private:
    int descriptor_;
};

}  // namespace lapscope
