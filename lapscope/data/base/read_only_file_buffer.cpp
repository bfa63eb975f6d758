/*
 * Puts a ReadOnlyFile behind a std::streambuf for reading only: underflow fills bytes_ from
 * start_, and seeks move within the bytes read or set start_ for the next fill, so the stream
 * never needs a position shared with other readers.
 */
#include "lapscope/data/base/read_only_file_buffer.h"

#include "lapscope/data/base/read_only_file.h"

namespace lapscope {

std::streambuf::int_type ReadOnlyFileBuffer::underflow()
{
    // Bytes left in the get area are handed out without a read.
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    start_ = position();
    const std::size_t read = file_.read_at(start_, reinterpret_cast<uint8_t*>(bytes_.data()), bytes_.size());
    setg(bytes_.data(), bytes_.data(), bytes_.data() + read);
    // A read that brings nothing is the end of the stream.
    return read == 0 ? traits_type::eof() : traits_type::to_int_type(bytes_[0]);
}

std::streambuf::pos_type ReadOnlyFileBuffer::seekoff(off_type offset, std::ios_base::seekdir from,
                                                     std::ios_base::openmode which)
{
    // Seeking from the end is refused, as is any seek of the output side.
    if (!(which & std::ios_base::in) || (from != std::ios_base::beg && from != std::ios_base::cur))
        return pos_type(off_type(-1));
    const int64_t target = (from == std::ios_base::beg ? 0 : position()) + offset;
    if (target < 0)
        return pos_type(off_type(-1));
    // Within the bytes read already the buffer stays; elsewhere the next read starts there.
    if (target >= start_ && target <= start_ + (egptr() - eback())) {
        // With start_ 100 and 50 bytes read, a seek to 120 moves only the get pointer to the 21st
        // byte; 150 leaves it at the end, so the next read refills.
        setg(eback(), eback() + (target - start_), egptr());
    } else {
        start_ = target;
        // An empty get area sends the next read through underflow.
        setg(bytes_.data(), bytes_.data(), bytes_.data());
    }
    return pos_type(target);
}

std::streambuf::pos_type ReadOnlyFileBuffer::seekpos(pos_type position, std::ios_base::openmode which)
{
    // An absolute position is a seek from the beginning.
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace lapscope
