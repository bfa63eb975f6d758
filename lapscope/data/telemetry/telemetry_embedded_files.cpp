/*
 * Copies one embedded file out of the telemetry stream in 64 KiB chunks and unscrambles every byte
 * through the shared scrambler. The scrambler's running sum carries on from one embedded file to
 * the next.
 */
#include "lapscope/data/telemetry/telemetry_embedded_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "lapscope/data/base/binary_io.h"
#include "lapscope/data/telemetry/telemetry_format.h"

namespace lapscope {

void extract_embedded_file(std::istream& in, const std::filesystem::path& output, EmbeddedFileScrambler& scrambler,
                           Pump& pump)
{
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    // A negative stored count is clamped to zero, so a count of -5 reads nothing and leaves an
    // empty output file.
    int64_t left = std::max(read_long(in), int32_t{0});
    // Restarts the key position so this file's first byte takes the first key byte. The running
    // sum is not reset.
    scrambler.begin_file();
    std::array<char, 64 * 1024> chunk;
    while (left > 0) {
        const auto wanted = static_cast<std::streamsize>(std::min<int64_t>(left, chunk.size()));
        // A short read means the telemetry file ended before the stored count was met.
        if (!in.read(chunk.data(), wanted))
            throw FileFormatError("file ends inside an embedded file");
        for (std::streamsize i = 0; i < wanted; ++i) {
            chunk[static_cast<size_t>(i)] =
                static_cast<char>(scrambler.unscramble(static_cast<uint8_t>(chunk[static_cast<size_t>(i)])));
            pump.pump_messages();
        }
        out.write(chunk.data(), wanted);
        // A 100000-byte file is read as one 65536-byte chunk and then one of 34464 bytes.
        left -= wanted;
    }
    if (!out.flush())
        throw std::runtime_error("cannot write " + output.string());
}

}  // namespace lapscope
