// Feeds arbitrary bytes as a lap file to both lap file readers. No input may crash, hang or
// write outside the store; a refused file leaves the store as it was, and a loaded one leaves
// its lap and outing readable within the tape.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/input_file.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/headless.h"
#include "lapscope/data/lap_files/lap_file_reader.h"
#include "lapscope/data/store/series_block.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"

namespace {

using namespace lapscope;

// A store that already holds data of the track the project's lap files are made on.
void fill(TelemetryStore& store)
{
    store.start_new_data_set("Marsden Park");
    const int outing = store.open_block(block_outing, 0, "TRACK=Marsden Park.gdb");
    for (float value : {1.0f, 1.0f, 1.0f, static_cast<float>(store.channel_index("time")), 5.0f})
        store.push_value(value);
    store.open_block(block_lap, static_cast<int16_t>(outing), "");
    for (float value : {2.0f, 0.0f, 10.0f, 0.0f, 0.0f})
        store.push_value(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFolder folder;
    static SilentWindow window;
    static Translator translator(folder.path());
    static DebugLog log(folder.path());
    static NoSettings settings;
    const auto path = write_input_file(folder.file("fuzz.lap"), data, size);

    for (auto* load : {&load_lap_file, &load_reference_lap}) {
        TelemetryStore store;
        DataContext context{store, window, translator, log, settings, folder.path()};
        fill(store);
        const TelemetryStore::Checkpoint before = store.checkpoint();

        const std::optional<int> lap = load(context, path);
        if (!lap) {
            check(store.current_track == "Marsden Park" && store.block_count == before.block_count &&
                  store.tape_used == before.tape_used && store.channel_count == before.channel_count);
            continue;
        }
        check(*lap >= 1 && *lap < store.block_count);
        check(series_block(store, store.block_parent[static_cast<std::size_t>(*lap)]).has_value());
        check(store.tape_used <= store.tape_capacity);
    }
    return 0;
}
