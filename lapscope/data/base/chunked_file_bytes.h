#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <semaphore>
#include <stop_token>
#include <thread>

namespace lapscope {

class ReadOnlyFile;

// Reads a run of a file's bytes on a thread of its own while the caller goes on.
class ReadAhead {
public:
    explicit ReadAhead(const ReadOnlyFile& file) : file_(file) {}
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Begins reading up to `size` bytes from `offset` into `into`, which must stay until waited for.
    void start(int64_t offset, uint8_t* into, std::size_t size);
    // The bytes the read begun last has read.
    std::size_t wait();
    // Has the thread end once its read is done, without waiting for it to end.
    void stop();

private:
    void run(std::stop_token stop);

    const ReadOnlyFile& file_;
    int64_t offset_ = 0;
    uint8_t* into_ = nullptr;
    std::size_t size_ = 0;
    std::size_t read_ = 0;
    bool pending_ = false;
    std::binary_semaphore wanted_{0};
    std::binary_semaphore done_{0};
    std::jthread thread_{[this](std::stop_token stop) { run(stop); }};  // last: starts once the rest is there
};

// A file's bytes from an offset on, a quarter megabyte at a time, the next few quarters read
// while the caller goes through this one; hands out runs of bytes in one piece. A buffer keeps
// room before its chunk for what is left of the chunk before, so no run is longer than that room.
// A chunk that comes short is the file's last.
class ChunkedFileBytes {
public:
    ChunkedFileBytes(const ReadOnlyFile& file, int64_t offset, std::size_t longest_take);
    ~ChunkedFileBytes();
    ChunkedFileBytes(const ChunkedFileBytes&) = delete;
    ChunkedFileBytes& operator=(const ChunkedFileBytes&) = delete;

    // The next `size` bytes, at most `longest_take`; null when the file ends first.
    const uint8_t* take(std::size_t size)
    {
        if (end_ - next_ < size && !move_on(size))
            return nullptr;
        const uint8_t* bytes = walked_.get() + next_;
        next_ += size;
        return bytes;
    }

    // File offset of the next byte to be taken.
    int64_t position() const { return start_ + static_cast<int64_t>(next_); }

private:
    // A buffer with its own reader: the room before, then the chunk read into it.
    struct Ahead {
        Ahead(const ReadOnlyFile& file, std::size_t size) : bytes(new uint8_t[size]), reader(file) {}

        std::unique_ptr<uint8_t[]> bytes;
        ReadAhead reader;
    };

    void read_ahead(Ahead& ahead);
    // Goes on to the oldest chunk read ahead, with what is left of this one in the room before
    // it, and has its reader go on with the chunk after the last one asked for.
    bool move_on(std::size_t size);

    std::size_t room_before_;
    std::unique_ptr<uint8_t[]> walked_;  // the chunk handed out, after the room before it
    std::deque<Ahead> ahead_;            // the chunks read meanwhile, oldest first at `oldest_`
    std::size_t oldest_ = 0;
    int64_t next_read_;  // file offset of the chunk to be asked for next
    int64_t start_;      // file offset of walked_[0]
    std::size_t next_;
    std::size_t end_;
    bool at_end_ = false;  // the file has no bytes after the chunk handed out
};

}  // namespace lapscope
