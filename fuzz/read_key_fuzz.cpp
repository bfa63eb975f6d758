// Key = value files (telemetry.cfg): any content must read without crash, hang or overrun.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/input_file.h"
#include "lapscope/data/base/config_file.h"
#include "lapscope/data/base/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const lapscope::ScratchFolder folder;
    const auto file = write_input_file(folder.file("telemetry.cfg"), data, size);

    lapscope::read_config_value(folder.path(), "display_in_mph");
    // A key from the input itself, so lines that match are exercised too.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    lapscope::read_key_from_file(file, input.substr(0, input.find('=')).substr(0, 32));
    return 0;
}
