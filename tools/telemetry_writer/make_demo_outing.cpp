// Makes a demo outing in a simulator folder: telemetry.spt as the simulator leaves it after a
// session, and the player's file in the simulator's save folder. With --reference the outing is
// the one whose fastest lap ships as the demo track's reference lap, driven by another driver.
//
//   make_demo_outing [--reference] SIMULATOR_FOLDER

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/telemetry_writer/demo_outing.h"
#include "tools/telemetry_writer/telemetry_writer.h"

int main(int argc, char** argv)
{
    const bool reference = argc == 3 && std::string(argv[1]) == "--reference";
    if (argc != 2 && !reference) {
        std::cerr << "usage: make_demo_outing [--reference] SIMULATOR_FOLDER\n";
        return 2;
    }
    try {
        lapscope::DemoOutingOptions options;
        options.driver = reference ? lapscope::demo_reference_driver : lapscope::demo_player;
        const std::filesystem::path simulator = argv[argc - 1];
        const std::string driver = options.driver.name;
        const std::filesystem::path player_folder = simulator / "vantor2002save" / driver;
        std::filesystem::create_directories(player_folder);
        lapscope::save_file_bytes(player_folder / (driver + ".plr"), lapscope::demo_player_file(options.driver));
        lapscope::save_file_bytes(simulator / "telemetry.spt", lapscope::make_demo_outing(options));
    } catch (const std::exception& error) {
        std::cerr << "make_demo_outing: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
