#pragma once

// A main window for one test with all it takes: a private program folder, the store, the
// translator and log, and settings held in memory. Fixtures derive from it and add what they
// drive on the window.

#include <gtest/gtest.h>
#include <string>

#include "lapscope/analysis/home.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"
#include "support/memory_settings.h"
#include "support/temp_folder.h"

namespace lapscope {

class HomeFixture : public testing::Test {
protected:
    explicit HomeFixture(const std::string& title = "Vantor 2002 Telemetry")
        : home{HomeServices{store, translator, log, settings, program_folder.path(), title}}
    {
    }

    TempFolder program_folder;
    TelemetryStore store;
    Translator translator{program_folder.path()};
    DebugLog log{program_folder.path()};
    MemorySettings settings;
    Home home;
};

}  // namespace lapscope
