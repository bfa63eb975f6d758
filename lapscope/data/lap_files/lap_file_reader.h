#pragma once

#include <filesystem>
#include <optional>

namespace lapscope {

struct DataContext;

// The lap file readers (format in lap_file_format.h). Both add, in this order, a lap block
// (lap number 1), the outing holding the file's rows and one car setup block per setup part.
// A file of another track first starts a new data set. Neither touches reference_lap or busy.
//
// A file that is damaged (ends early, a counted text over 500 characters, more than 100
// channels or 7 extras, more rows than the reserved tape holds) or does not fit the store is
// refused with a message, and the store stays as it was.

// The lap the user chose: the checksum line must match the file, and files of versions after
// 1.39 must have one; a lap of a version before 2.0 may not be uploaded; lap and sector times
// that fail their check sum are replaced by 0 / 99999 after a message. The lap is shown in the
// next lap colour. Returns the new lap block, or nothing when the file was refused.
std::optional<int> load_lap_file(DataContext& context, const std::filesystem::path& path);

// The track's reference lap, without the checks and messages of load_lap_file: its outing is a
// reference outing and the lap is grey. Nothing only for a damaged file.
std::optional<int> load_reference_lap(DataContext& context, const std::filesystem::path& path);

// load_reference_lap for a file found by the current track's name: one that belongs to another
// track is refused with a message instead of replacing the data just loaded.
std::optional<int> load_current_track_reference_lap(DataContext& context, const std::filesystem::path& path);

}  // namespace lapscope
