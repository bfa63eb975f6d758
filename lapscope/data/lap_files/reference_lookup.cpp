/*
 * Finds a track's reference lap file and loads it at most once for each track name key.
 * look_up_reference_lap compares the current track's key with store.reference_track and searches
 * only when they differ. The search tries the user's Reference_ file, exact spelling first and
 * then a case-blind scan, and then the shipped Default_ file. reference_track takes the new key
 * even when no file is found or the load is refused, so the search is not repeated. reference_lap
 * then keeps whatever value it had before.
 */
#include "lapscope/data/lap_files/reference_lookup.h"

#include <optional>
#include <string>

#include "lapscope/data/base/program_folders.h"
#include "lapscope/data/checks/delta_time.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/lap_files/lap_file_reader.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

constexpr std::string_view reference_prefix = "Reference_";

// A file copied from another installation may spell the prefix "reference_": it is matched
// without regard to case, the track key and extension as written.
bool names_users_reference(std::string_view file_name, std::string_view track_key)
{
    // Example: key "Monza" needs a name of 10 + 9 = 19 characters ending in "Monza.lap".
    // "REFERENCE_Monza.lap" matches, but "Reference_monza.lap" does not.
    const std::string rest = std::string(track_key) + ".lap";
    return file_name.size() == reference_prefix.size() + rest.size() && file_name.ends_with(rest) &&
           lower_case(file_name.substr(0, reference_prefix.size())) == lower_case(reference_prefix);
}

// The user's reference lap of the track; the exact spelling wins, then the first name in order.
std::optional<std::filesystem::path> users_reference_file(const std::filesystem::path& program_folder,
                                                          std::string_view track_key)
{
    const std::filesystem::path exact = reference_lap_path(program_folder, track_key);
    std::error_code error;
    // A filesystem error counts as no file here.
    if (std::filesystem::is_regular_file(exact, error))
        return exact;
    std::optional<std::filesystem::path> found;
    // A missing or unreadable folder sets error and ends the loop with no result. Taking the
    // smallest file name makes the choice independent of the order the directory lists them.
    for (std::filesystem::directory_iterator entry(ProgramFolders(program_folder).reference(), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        std::error_code unreadable;
        if (names_users_reference(path.filename().string(), track_key) && entry->is_regular_file(unreadable) &&
            (!found || path.filename() < found->filename()))
            found = path;
    }
    return found;
}

// The user's reference lap of the track before the shipped one.
std::optional<std::filesystem::path> reference_file_of(const std::filesystem::path& program_folder,
                                                       std::string_view track_key)
{
    // The user's lap wins over the shipped one, whatever their contents.
    if (auto users = users_reference_file(program_folder, track_key))
        return users;
    const std::filesystem::path shipped = default_reference_lap_path(program_folder, track_key);
    std::error_code error;
    if (std::filesystem::is_regular_file(shipped, error))
        return shipped;
    return std::nullopt;
}

}  // namespace

std::filesystem::path reference_lap_path(const std::filesystem::path& program_folder, std::string_view track_key)
{
    return ProgramFolders(program_folder).reference() /
           (std::string(reference_prefix) + std::string(track_key) + ".lap");
}

std::filesystem::path default_reference_lap_path(const std::filesystem::path& program_folder,
                                                 std::string_view track_key)
{
    return ProgramFolders(program_folder).reference() / ("Default_" + std::string(track_key) + ".lap");
}

void look_up_reference_lap(DataContext& context, int first_new_block)
{
    TelemetryStore& store = context.store;
    // Pending host messages are handled before the file search and load.
    context.feedback.pump_messages();
    const std::string key = make_name_key(store.current_track);
    // reference_track holds the key searched last. An unchanged key skips straight to the delta
    // times.
    if (key != store.reference_track) {
        if (const auto file = reference_file_of(context.program_folder, key))
            if (const auto lap = load_current_track_reference_lap(context, *file))
                store.reference_lap = *lap;
        store.reference_track = key;
    }
    // Runs on every call while a reference lap is set, also when no new search was made.
    if (store.reference_lap != 0)
        calculate_delta_times(context, store.reference_lap, first_new_block);
}

}  // namespace lapscope
