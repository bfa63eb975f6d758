#pragma once

// The car setup an outing was driven with: the setup file carried in the telemetry file
// followed by the player's file, kept as a car setup block (type 3) whose tape holds the byte
// count and then one value per byte of the text.

#include <filesystem>
#include <string>
#include <string_view>

namespace lapscope {

class Pump;
class TelemetryStore;

// Writes `output` anew with every line of `first` and then every line of `second`, each ending
// in CR LF; a file that does not exist adds nothing. Pumps the window's messages after every
// line. False when `output` cannot be written.
bool concat_text_files(const std::filesystem::path& first, const std::filesystem::path& second,
                       const std::filesystem::path& output, Pump& pump);

// Adds a car setup block of `owner` holding `text`, or the bytes of the file at `path`; shown
// flag 0. Returns the block, or 0 when the block table or the reserved tape has no room for it
// (the store is then as it was).
int store_setup_text(TelemetryStore& store, std::string_view text, int owner, std::string description);
int store_setup_block(TelemetryStore& store, const std::filesystem::path& path, int owner, std::string description);

// The text of car setup block `block`: each stored value rounded to a whole byte. Empty for a
// block whose byte count does not fit the tape.
std::string setup_block_text(const TelemetryStore& store, int block);

// Writes the text of car setup block `block` to `path`, replacing any file there as a whole.
// False when it cannot be written.
bool export_setup_block(const TelemetryStore& store, int block, const std::filesystem::path& path);

}  // namespace lapscope
