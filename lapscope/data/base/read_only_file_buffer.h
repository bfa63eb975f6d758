#pragma once

#include <array>
#include <cstdint>
#include <streambuf>

namespace lapscope {

class ReadOnlyFile;

// A stream's buffer over a file opened once, read by offset from the buffer's own position:
// what a stream reads comes from that open file, whatever its path names by now. Tells and
// moves its position from the start or from where it is; the file must stay open meanwhile.
class ReadOnlyFileBuffer : public std::streambuf {
public:
    explicit ReadOnlyFileBuffer(const ReadOnlyFile& file) : file_(file) {}

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    int64_t position() const { return start_ + (gptr() - eback()); }

    const ReadOnlyFile& file_;
    int64_t start_ = 0;  // file offset of the buffer's first byte
    std::array<char, 64 * 1024> bytes_{};
};

}  // namespace lapscope
