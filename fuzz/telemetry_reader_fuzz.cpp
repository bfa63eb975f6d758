// Feeds arbitrary bytes to the telemetry reader as a telemetry file in a private folder. No
// input may crash, hang or read out of bounds, and the store must stay consistent: the tape in
// use within its capacity and every block within the tape.

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "fuzz/input_file.h"
#include "lapscope/data/data_context.h"
#include "lapscope/data/debug_log.h"
#include "lapscope/data/headless.h"
#include "lapscope/data/scratch_folder.h"
#include "lapscope/data/telemetry_reader.h"
#include "lapscope/data/telemetry_store.h"
#include "lapscope/data/translator.h"

namespace {

namespace fs = std::filesystem;
using namespace lapscope;

// The simulator folder and the program folder inside it, made once for the whole run.
struct FuzzFolders {
    lapscope::ScratchFolder folder;
    fs::path program_folder = folder.path() / "sim" / "lapscope";
    fs::path file = folder.path() / "sim" / "telemetry.spt";
    FuzzFolders() { fs::create_directories(program_folder); }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzFolders folders;
    write_input_file(folders.file, data, size);

    TelemetryStore store;
    SilentWindow window;
    Translator translator(folders.program_folder);
    DebugLog log(folders.program_folder);
    NoSettings settings;
    DataContext context{store, window, translator, log, settings, folders.program_folder};
    load_telemetry_file(context, folders.file);

    check(!store.busy);
    check(store.tape_used <= store.tape_capacity);
    for (int block = 1; block <= store.block_count; ++block)
        check(store.block_start[static_cast<size_t>(block)] >= 1 &&
              store.block_start[static_cast<size_t>(block)] <= store.tape_used + 1);
    return 0;
}
