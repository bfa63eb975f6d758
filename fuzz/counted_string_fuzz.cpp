// Feeds arbitrary bytes to the binary value readers. The first byte says how many of the next
// bytes form a script of reads (up to 8); the script is repeated over the rest of the input
// until it runs out or a read refuses it. No input may crash, hang or read out of bounds, and
// whatever is read must survive a write and read back unchanged.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "lapscope/data/base/binary_io.h"
#include "lapscope/data/lap_files/char_shift_scrambler.h"
#include "tests/support/recording_main_window.h"

namespace {

using namespace lapscope;

void read_one(int op, std::istream& in, Pump& pump)
{
    switch (op) {
    case 0: {
        std::string text = read_counted_string(in);
        check(text.size() <= size_t(max_counted_string_length));
        std::ostringstream out;
        write_counted_string(out, text);
        std::istringstream again(out.str());
        check(read_counted_string(again) == text);
        uint8_t shift = static_cast<uint8_t>(text.size() % 254 + 1);
        std::string scrambled = scramble_text(text, shift);
        if (text.find('\0') == std::string::npos)
            check(unscramble_text(scrambled, shift) == text);
        break;
    }
    case 1: {
        int32_t value = read_long(in);
        std::ostringstream out;
        write_long(out, value);
        std::istringstream again(out.str());
        check(read_long(again) == value);
        break;
    }
    case 2: {
        float value = read_single(in);
        std::ostringstream out;
        write_single(out, value);
        std::istringstream again(out.str());
        float back = read_single(again);
        check(back == value || (std::isnan(back) && std::isnan(value)));
        break;
    }
    case 3:
        read_zero_terminated_string(in, pump);
        break;
    default:
        read_byte(in);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t script_length = std::min<size_t>(data[0] % 9, size - 1);
    std::vector<int> script(data + 1, data + 1 + script_length);
    if (script.empty())
        script.push_back(0);
    std::size_t body = 1 + script_length;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + body, size - body));

    RecordingMainWindow window;
    try {
        for (std::size_t step = 0; !at_end_of_file(in); ++step)
            read_one(script[step % script.size()] % 5, in, window);
    } catch (const FileFormatError&) {
        // a refused file is the expected outcome of most inputs
    }
    return 0;
}
