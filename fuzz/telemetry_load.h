#pragma once

// Telemetry loads for fuzz targets: a simulator folder with the program folder inside it, made
// once for the whole run, and one load into a fresh store, after which the store must be
// consistent.

#include <filesystem>

#include "fuzz/fuzz_check.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/headless.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "lapscope/data/text/translator.h"

struct SimulatorFolders {
    lapscope::ScratchFolder folder;
    std::filesystem::path simulator = folder.path() / "sim";
    std::filesystem::path program_folder = simulator / "lapscope";
    SimulatorFolders() { std::filesystem::create_directories(program_folder); }
};

// The outing of a small, well-formed telemetry file: driver "Seed", track "Seedring.gdb", one lap.
inline const std::filesystem::path seed_outing = LAPSCOPE_FUZZ_SEEDS "/telemetry_reader_fuzz/small_outing.spt";

struct FuzzLoad {
    explicit FuzzLoad(const std::filesystem::path& program_folder)
        : translator(program_folder)
        , log(program_folder)
        , context{store, window, translator, log, settings, program_folder}
    {
    }

    // Loads `file`; the store must end consistent: not busy, the tape in use within its
    // capacity and every block within the tape.
    void load(const std::filesystem::path& file)
    {
        lapscope::load_telemetry_file(context, file);
        check(!store.busy);
        check(store.tape_used <= store.tape_capacity);
        for (int block = 1; block <= store.block_count; ++block)
            check(store.block_start[static_cast<size_t>(block)] >= 1 &&
                  store.block_start[static_cast<size_t>(block)] <= store.tape_used + 1);
    }

    lapscope::TelemetryStore store;
    lapscope::SilentWindow window;
    lapscope::Translator translator;
    lapscope::DebugLog log;
    lapscope::NoSettings settings;
    lapscope::DataContext context;
};
