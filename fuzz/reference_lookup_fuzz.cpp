// The reference lap lookup of a telemetry load, over an odd Reference folder: the user's and
// the shipped reference lap of the outing's track (and a differently cased user's one) as
// files, folders or links, with any bytes. The outing must load whatever the folder holds, and
// a reference lap, when one is set, must be a lap of the store.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzzed_folder.h"
#include "fuzz/telemetry_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SimulatorFolders folders;
    static const std::vector<std::string> names{"Reference", "Reference/Default_seedring.lap",
                                                "Reference/Reference_seedring.lap", "Reference/REFERENCE_seedring.lap"};
    FuzzedDataProvider input(data, size);
    build_fuzzed_folder(input, folders.program_folder, names);

    FuzzLoad load(folders.program_folder);
    load.load(seed_outing);
    lapscope::TelemetryStore& store = load.store;
    check(store.block_count >= 1 && store.block_type[1] == lapscope::block_outing);
    check(store.reference_lap >= 0 && store.reference_lap <= store.block_count);
    return 0;
}
