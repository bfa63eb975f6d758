#pragma once

// Small telemetry files for tests, written with the simulator's stand-in
// (tools/telemetry_writer), and a data context whose program folder sits inside a simulator
// folder, so a load finds the player's file in vantor2002save/.

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"
#include "support/memory_settings.h"
#include "support/recording_main_window.h"
#include "support/temp_folder.h"
#include "tools/telemetry_writer/demo_vehicle_files.h"
#include "tools/telemetry_writer/telemetry_writer.h"

namespace lapscope {

// The channels of a small outing as the simulator names them: the ten end-test columns first,
// the channels the reader keeps values of, and the legality byte last.
inline std::vector<std::string> small_outing_channels()
{
    // clang-format off
    return {
        "Elapsed Time (s)", "Pos X (m)", "Pos Y (m)", "Pos Z (m)", "Throttle", "Unfiltered Throttle",
        "Steering", "Unfiltered Steering", "Brake", "Yaw (rad)",
        "FL Tyre Left Temp (K)", "FL Tyre Center Temp (K)", "FL Tyre Right Temp (K)",
        "FR Tyre Left Temp (K)", "FR Tyre Center Temp (K)", "FR Tyre Right Temp (K)",
        "RL Tyre Left Temp (K)", "RL Tyre Center Temp (K)", "RL Tyre Right Temp (K)",
        "RR Tyre Left Temp (K)", "RR Tyre Center Temp (K)", "RR Tyre Right Temp (K)",
        "FL Undertray Ride Height (m)", "FR Undertray Ride Height (m)",
        "RL Undertray Ride Height (m)", "RR Undertray Ride Height (m)",
        "FL Suspension Deflection (m)", "FR Suspension Deflection (m)",
        "RL Suspension Deflection (m)", "RR Suspension Deflection (m)",
        "RL Wheelspin (rad/s)", "RR Wheelspin (rad/s)", "FL Tyre Wear", "Gear And Wheel Legality",
    };
    // clang-format on
}

// A header with the demo's embedded car, physics and tyre files (all known) and a short setup.
inline TelemetryHeader small_outing_header(const std::string& track_file = "Testring.gdb",
                                           std::vector<std::string> channels = small_outing_channels())
{
    const DemoVehicleFiles files = demo_vehicle_files();
    TelemetryHeader header;
    header.driver = "Test Driver";
    header.track_file = track_file;
    header.channels = std::move(channels);
    header.tyre_checksum = files.tyre_checksum;
    header.vehicle_file = files.car;
    header.setup_file = "[GENERAL]\r\nFuelSetting=30\r\n";
    header.physics_file = files.physics;
    header.tyre_file = files.tyre;
    return header;
}

// A sample of `channels` (formed names such as "time" or "fl tyre wear" as keys, recorded names
// in `channels`): the given values, 0 elsewhere.
inline std::vector<float> sample_values(const std::vector<std::string>& channels,
                                        const std::map<std::string, float>& values)
{
    static const std::map<std::string, std::string> short_names{
        {"Elapsed Time (s)", "time"}, {"Pos X (m)", "x"}, {"Pos Y (m)", "y"}, {"Pos Z (m)", "z"}};
    std::vector<float> row;
    for (const std::string& recorded : channels) {
        std::string name = recorded.substr(0, recorded.find(" ("));
        if (const auto known = short_names.find(recorded); known != short_names.end())
            name = known->second;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto value = values.find(name);
        row.push_back(value == values.end() ? 0.0f : value->second);
    }
    return row;
}

// A store, a recording window, translator, log and settings, with the program folder at
// <temp>/sim/lapscope and the simulator folder <temp>/sim around it.
struct TelemetryTestContext {
    TempFolder root;
    std::filesystem::path simulator_folder = root.path() / "sim";
    std::filesystem::path program_folder = make_folder(simulator_folder / "lapscope");
    TelemetryStore store;
    RecordingMainWindow window;
    Translator translator{program_folder};
    DebugLog log{program_folder};
    MemorySettings settings;
    DataContext context{store, window, translator, log, settings, program_folder};

    // Writes a telemetry file into the simulator folder and returns its path.
    std::filesystem::path save(const TelemetryWriter& writer, const std::string& name = "telemetry.spt") const
    {
        return root.write("sim/" + name, writer.bytes());
    }
    // The player's file of `driver` in the simulator's save folder.
    void save_player_file(const std::string& driver, const std::string& text) const
    {
        root.write("sim/vantor2002save/" + driver + "/" + driver + ".plr", text);
    }

private:
    static std::filesystem::path make_folder(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path);
        return path;
    }
};

}  // namespace lapscope
