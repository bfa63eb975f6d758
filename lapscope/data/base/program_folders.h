#pragma once

// Where things lie in and around the program folder (the executable's folder, or LAPSCOPE_HOME):
// its subfolders, and the simulator's folder, which holds it. Writers and readers alike take
// their folders from here.

#include <filesystem>

namespace lapscope {

class ProgramFolders {
public:
    // Names of the program folder's subfolders.
    static constexpr const char* laps_name = "Laps";            // the lap library
    static constexpr const char* layouts_name = "layouts";      // layout files, groups.ini, notes
    static constexpr const char* reference_name = "Reference";  // reference laps, one per track
    static constexpr const char* tracks_name = "tracks";        // track map files

    explicit ProgramFolders(std::filesystem::path program_folder) : program_folder_(std::move(program_folder)) {}

    std::filesystem::path laps() const { return program_folder_ / laps_name; }
    std::filesystem::path layouts() const { return program_folder_ / layouts_name; }
    std::filesystem::path reference() const { return program_folder_ / reference_name; }
    std::filesystem::path tracks() const { return program_folder_ / tracks_name; }

    // The simulator's folder, the program folder's parent; a separator at the end of the
    // program folder changes nothing.
    std::filesystem::path simulator() const;
    // The simulator's own Options folder: its help document and dictionary.
    std::filesystem::path simulator_options() const { return simulator() / "Options"; }
    // The simulator's folder of player saves, one subfolder per driver.
    std::filesystem::path player_saves() const { return simulator() / "vantor2002save"; }

private:
    std::filesystem::path program_folder_;
};

}  // namespace lapscope
