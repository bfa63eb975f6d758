#pragma once

// The main window of a program that has not loaded anything, as the load button finds it, for
// the benchmarks that load outings through it.

#include <QCoreApplication>

#include "bench/bench_outing.h"
#include "lapscope/analysis/home.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/headless.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"

namespace lapscope::bench {

class LoadingWindow {
public:
    explicit LoadingWindow(const BenchSimulator& simulator) : LoadingWindow(simulator.program_folder) {}

    explicit LoadingWindow(const fs::path& program_folder)
        : translator_(program_folder)
        , log_(program_folder)
        , home_(HomeServices{store, translator_, log_, settings_, program_folder, "Vantor 2002 Telemetry"})
    {
        home_.resize(1600, 1200);
        home_.show();
        QCoreApplication::processEvents();  // painted, as the program's start-up leaves it before a load
    }

    // Drops what the last load stored, so the next load reads the whole file again.
    void forget_loaded_data()
    {
        store.start_new_data_set("(no data loaded)");
        store.reference_track.clear();
    }

    DataContext context() { return home_.data_context(); }

    TelemetryStore store;

private:
    Translator translator_;
    DebugLog log_;
    NoSettings settings_;
    Home home_;
};

}  // namespace lapscope::bench
