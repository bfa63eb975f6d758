#pragma once

// The reference lap of a track: a lap file in the program folder's Reference folder, the
// user's own (Reference_<key>.lap, written by "set as reference lap") before the one shipped
// with the program (Default_<key>.lap), <key> being the track's name key. The lookup takes the
// "Reference_" prefix in any letter case; writers use the spelling of reference_lap_path.

#include <filesystem>
#include <string_view>

namespace lapscope {

struct DataContext;

std::filesystem::path reference_lap_path(const std::filesystem::path& program_folder, std::string_view track_key);
std::filesystem::path default_reference_lap_path(const std::filesystem::path& program_folder,
                                                 std::string_view track_key);

// After a load: when the reference lap of the current track has not been looked for yet
// (reference_track), loads the track's reference lap file, if there is one, as reference_lap;
// then, when a reference lap is set, gives the laps from block `first_new_block` on (0: all)
// their delta times. A reference file of another track is not loaded: it would replace the data
// just loaded.
void look_up_reference_lap(DataContext& context, int first_new_block);

}  // namespace lapscope
