// Makes the demo outing in a simulator folder: telemetry.spt as the simulator leaves it after
// a session, and the player's file in the simulator's save folder.
//
//   make_demo_outing SIMULATOR_FOLDER

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/telemetry_writer/demo_outing.h"
#include "tools/telemetry_writer/telemetry_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_demo_outing SIMULATOR_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path simulator = argv[1];
        const std::filesystem::path player_folder = simulator / "vantor2002save" / lapscope::demo_driver;
        std::filesystem::create_directories(player_folder);
        lapscope::save_file_bytes(player_folder / (std::string(lapscope::demo_driver) + ".plr"),
                                  lapscope::demo_player_file());
        lapscope::save_file_bytes(simulator / "telemetry.spt", lapscope::make_demo_outing({}));
    } catch (const std::exception& error) {
        std::cerr << "make_demo_outing: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
