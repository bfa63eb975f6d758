#include "lapscope/data/base/chunked_file_bytes.h"

#include <cstring>

#include "lapscope/data/base/read_only_file.h"

namespace lapscope {

namespace {

// Larger chunks read no faster, and a first load in a process pays for every fresh page.
constexpr std::size_t chunk_size = 256 << 10;
// One reader copies a file out of the system's cache slower than a walk through its records
// goes; three keep ahead of it.
constexpr std::size_t chunks_ahead = 3;

}  // namespace

ReadAhead::~ReadAhead()
{
    stop();
}

void ReadAhead::stop()
{
    if (pending_)
        wait();
    if (thread_.request_stop())
        wanted_.release();
}

void ReadAhead::start(int64_t offset, uint8_t* into, std::size_t size)
{
    offset_ = offset;
    into_ = into;
    size_ = size;
    pending_ = true;
    wanted_.release();
}

std::size_t ReadAhead::wait()
{
    done_.acquire();
    pending_ = false;
    return read_;
}

void ReadAhead::run(std::stop_token stop)
{
    for (wanted_.acquire(); !stop.stop_requested(); wanted_.acquire()) {
        read_ = file_.read_at(offset_, into_, size_);
        done_.release();
    }
}

ChunkedFileBytes::ChunkedFileBytes(const ReadOnlyFile& file, int64_t offset, std::size_t longest_take)
    : room_before_(longest_take)
    , walked_(new uint8_t[room_before_ + chunk_size])
    , next_read_(offset)
    , start_(offset - static_cast<int64_t>(room_before_))
    , next_(room_before_)
    , end_(room_before_)
{
    for (std::size_t i = 0; i < chunks_ahead; ++i)
        read_ahead(ahead_.emplace_back(file, room_before_ + chunk_size));
}

// All readers are told to end before the first is waited for, so they end side by side.
ChunkedFileBytes::~ChunkedFileBytes()
{
    for (Ahead& ahead : ahead_)
        ahead.reader.stop();
}

void ChunkedFileBytes::read_ahead(Ahead& ahead)
{
    ahead.reader.start(next_read_, ahead.bytes.get() + room_before_, chunk_size);
    next_read_ += static_cast<int64_t>(chunk_size);
}

bool ChunkedFileBytes::move_on(std::size_t size)
{
    if (at_end_)
        return false;
    Ahead& ahead = ahead_[oldest_];
    oldest_ = (oldest_ + 1) % ahead_.size();
    const std::size_t left = end_ - next_;
    const std::size_t read = ahead.reader.wait();
    at_end_ = read < chunk_size;
    if (read == 0)
        return false;
    std::memcpy(ahead.bytes.get() + room_before_ - left, walked_.get() + next_, left);
    start_ += static_cast<int64_t>(end_) - static_cast<int64_t>(room_before_);
    walked_.swap(ahead.bytes);
    next_ = room_before_ - left;
    end_ = room_before_ + read;
    if (!at_end_)
        read_ahead(ahead);
    return end_ - next_ >= size || move_on(size);
}

}  // namespace lapscope
