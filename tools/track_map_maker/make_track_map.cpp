// Makes the demo track's map file in a tracks folder.
//
//   make_track_map TRACKS_FOLDER

#include <exception>
#include <filesystem>
#include <iostream>

#include "lapscope/data/base/replace_file.h"
#include "tools/track_map_maker/demo_track_map.h"
#include "tools/track_map_maker/track_map_writer.h"

// Builds the demo track's map, seals it with check values for the track's name and writes its
// bytes to NAME.dat in the given folder, creating the folder first. Returns 2 on a wrong argument
// count, 1 on any failure, and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_track_map TRACKS_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const std::string name = lapscope::demo_track_name();
        const auto bytes = lapscope::track_map_bytes(lapscope::sealed_track_map(lapscope::demo_track_map(), name));
        // replace_file reports failure by returning a problem message, and an empty result means
        // the file was written.
        if (const auto problem = lapscope::replace_file(folder / (name + ".dat"), bytes)) {
            std::cerr << "make_track_map: " << *problem << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "make_track_map: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
