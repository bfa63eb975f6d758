#pragma once

// Everything a data-layer operation takes, for one test: a store, a recording main window, the
// translator, log and settings, and a private program folder that is removed afterwards.

#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"
#include "support/memory_settings.h"
#include "support/recording_main_window.h"
#include "support/temp_folder.h"

namespace lapscope {

struct TestDataContext {
    TempFolder program_folder;
    TelemetryStore store;
    RecordingMainWindow window;
    Translator translator{program_folder.path()};
    DebugLog log{program_folder.path()};
    MemorySettings settings;
    DataContext context{store, window, translator, log, settings, program_folder.path()};
};

}  // namespace lapscope
