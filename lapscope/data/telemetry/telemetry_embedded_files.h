#pragma once

#include <filesystem>
#include <istream>

namespace lapscope {

class EmbeddedFileScrambler;
class Pump;

// Copies the next embedded file of the telemetry file open at `in` to `output` (written anew),
// unscrambled, and adds its bytes to the scrambler's running sum. A negative byte count reads
// as an empty file. Pumps the window's messages after every byte. Throws FileFormatError when
// the telemetry file ends inside the embedded file, std::runtime_error when `output` cannot be
// written.
void extract_embedded_file(std::istream& in, const std::filesystem::path& output, EmbeddedFileScrambler& scrambler,
                           Pump& pump);

}  // namespace lapscope
