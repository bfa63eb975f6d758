#include "lapscope/data/base/chunked_file_bytes.h"

#include <cstring>

#include "lapscope/data/base/read_only_file.h"

namespace lapscope {

namespace {

// Larger chunks read no faster, and a first load in a process pays for every fresh page.
constexpr std::size_t chunk_size = 256 << 10;

} // namespace

ReadAhead::~ReadAhead()
{
    if (pending_)
        wait();
    thread_.request_stop();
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
    : room_before_(longest_take), walked_(room_before_ + chunk_size), ahead_(room_before_ + chunk_size),
      reader_(file), start_(offset - static_cast<int64_t>(room_before_)), next_(room_before_), end_(room_before_)
{
    read_ahead(offset);
}

void ChunkedFileBytes::read_ahead(int64_t offset)
{
    reader_.start(offset, ahead_.data() + room_before_, chunk_size);
}

bool ChunkedFileBytes::move_on(std::size_t size)
{
    if (at_end_)
        return false;
    const std::size_t left = end_ - next_;
    const std::size_t read = reader_.wait();
    at_end_ = read == 0;
    if (at_end_)
        return false;
    std::memcpy(ahead_.data() + room_before_ - left, walked_.data() + next_, left);
    const int64_t chunk_start = start_ + static_cast<int64_t>(end_);
    walked_.swap(ahead_);
    start_ = chunk_start - static_cast<int64_t>(room_before_);
    next_ = room_before_ - left;
    end_ = room_before_ + read;
    read_ahead(chunk_start + static_cast<int64_t>(read));
    return end_ - next_ >= size || move_on(size);
}

} // namespace lapscope
