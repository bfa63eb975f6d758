/*
 * Finds the current track's reference lap file and computes delta times for newly loaded blocks
 * against it. A file is searched for only when the track key differs from the last one looked up.
 * reference_track is updated even when no file or lap was found, so a missing file is not searched
 * for again until the track changes. The user's Reference_ file is preferred to the shipped
 * Default_ one.
 */
#include "lapscope/data/reference_lookup.h"

#include <optional>
#include <string>

#include "lapscope/data/data_context.h"
#include "lapscope/data/delta_time.h"
#include "lapscope/data/lap_file_reader.h"
#include "lapscope/data/main_window_link.h"
#include "lapscope/data/name_text.h"
#include "lapscope/data/telemetry_store.h"

namespace lapscope {

namespace {

std::filesystem::path reference_folder(const std::filesystem::path& program_folder)
{
    return program_folder / "Reference";
}

// The user's reference lap of the track before the shipped one.
std::optional<std::filesystem::path> reference_file_of(const std::filesystem::path& program_folder,
                                                       std::string_view track_key)
{
    // The first candidate that exists as a regular file wins, so the order of this list sets the
    // precedence.
    for (const auto& path : {reference_lap_path(program_folder, track_key),
                             default_reference_lap_path(program_folder, track_key)})
        if (std::filesystem::is_regular_file(path))
            return path;
    return std::nullopt;
}

} // namespace

std::filesystem::path reference_lap_path(const std::filesystem::path& program_folder, std::string_view track_key)
{
    return reference_folder(program_folder) / ("Reference_" + std::string(track_key) + ".lap");
}

std::filesystem::path default_reference_lap_path(const std::filesystem::path& program_folder,
                                                 std::string_view track_key)
{
    return reference_folder(program_folder) / ("Default_" + std::string(track_key) + ".lap");
}

void look_up_reference_lap(DataContext& context, int first_new_block)
{
    TelemetryStore& store = context.store;
    // This lets the window handle pending messages before the file lookup and delta calculation,
    // which may take a while.
    context.window.pump_messages();
    const std::string key = make_name_key(store.current_track);
    if (key != store.reference_track) {
        if (const auto file = reference_file_of(context.program_folder, key))
            if (const auto lap = load_current_track_reference_lap(context, *file))
                store.reference_lap = *lap;
        store.reference_track = key;
    }
    // A reference_lap of 0 means there is no reference; otherwise deltas are computed for blocks
    // from first_new_block on.
    if (store.reference_lap != 0)
        calculate_delta_times(context, store.reference_lap, first_new_block);
}

} // namespace lapscope
