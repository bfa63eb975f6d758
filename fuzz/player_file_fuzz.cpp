// The player file a telemetry load merges into the outing's setup text, over an odd save
// folder: the player's file (and the folders on its way) as files, folders or links, with any
// bytes. The outing must load whatever the save folder holds, with its setup block.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzzed_folder.h"
#include "fuzz/telemetry_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SimulatorFolders folders;
    static const std::filesystem::path save_folder = folders.simulator / "vantor2002save";
    static const std::vector<std::string> names{"Seed", "Seed/Seed.plr", "Seed/other.plr"};
    FuzzedDataProvider input(data, size);
    build_fuzzed_folder(input, save_folder, names);

    FuzzLoad load(folders.program_folder);
    load.load(seed_outing);
    const lapscope::TelemetryStore& store = load.store;
    check(store.block_count >= 2 && store.block_type[1] == lapscope::block_outing);
    check(store.block_type[static_cast<size_t>(store.block_count)] == lapscope::block_car_setup);
    return 0;
}
