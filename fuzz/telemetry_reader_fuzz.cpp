// Feeds arbitrary bytes to the telemetry reader as a telemetry file in a private folder. No
// input may crash, hang or read out of bounds, and the store must stay consistent.

#include <cstdint>

#include "fuzz/input_file.h"
#include "fuzz/telemetry_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SimulatorFolders folders;
    const std::filesystem::path file = write_input_file(folders.simulator / "telemetry.spt", data, size);
    FuzzLoad(folders.program_folder).load(file);
    return 0;
}
