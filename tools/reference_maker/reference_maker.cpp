// reference_maker TELEMETRY_FILE REFERENCE_FILE
//
// Makes the reference lap that ships with the program for the demo track: loads a telemetry
// file with the program's own reader and saves its fastest lap as a lap file. The reference
// file must be named as the program looks for it, Default_<track key>.lap.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/headless.h"
#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/lap_files/lap_file_writer.h"
#include "lapscope/data/lap_files/reference_lookup.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/translator.h"

namespace {

using namespace lapscope;

// Message boxes go to the console.
class ConsoleWindow : public SilentWindow {
public:
    MessageAnswer message_box(const std::string& text, MessageIcon icon, MessageButtons buttons) override
    {
        std::cerr << "reference_maker: " << text << '\n';
        return SilentWindow::message_box(text, icon, buttons);
    }
};

// The lap with the shortest positive lap time; 0 when there is none.
int fastest_lap(const TelemetryStore& store)
{
    int fastest = 0;
    for (int block = 1; block <= store.block_count; ++block) {
        if (store.block_type[static_cast<std::size_t>(block)] != block_lap)
            continue;
        const float time = store.at(block, 2) - store.at(block, 1);
        if (time > 0 && (fastest == 0 || time < store.at(fastest, 2) - store.at(fastest, 1)))
            fastest = block;
    }
    return fastest;
}

int make_reference(const std::filesystem::path& telemetry, const std::filesystem::path& reference)
{
    ScratchFolder program_folder;  // the reader's scratch files and log, removed at the end
    TelemetryStore store;
    ConsoleWindow window;
    Translator translator(program_folder.path());
    DebugLog log(program_folder.path());
    NoSettings settings;
    DataContext context{store, window, translator, log, settings, program_folder.path()};

    load_telemetry_file(context, telemetry);
    const int lap = fastest_lap(store);
    if (lap == 0) {
        std::cerr << "reference_maker: " << telemetry << " holds no lap\n";
        return EXIT_FAILURE;
    }
    const auto expected = default_reference_lap_path(reference.parent_path(), make_name_key(store.current_track));
    if (reference.filename() != expected.filename()) {
        std::cerr << "reference_maker: the reference lap of " << store.current_track << " is named "
                  << expected.filename() << ", not " << reference.filename() << '\n';
        return EXIT_FAILURE;
    }
    std::filesystem::create_directories(reference.parent_path());
    return save_lap_file(context, reference, lap, lap_file::all_detail) ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: reference_maker TELEMETRY_FILE REFERENCE_FILE\n";
        return EXIT_FAILURE;
    }
    try {
        return make_reference(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "reference_maker: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
