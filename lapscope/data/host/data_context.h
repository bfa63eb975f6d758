#pragma once

#include <filesystem>

#include "lapscope/data/host/analysis_panels.h"
#include "lapscope/data/host/desktop.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/machine_ids.h"

namespace lapscope {

class TelemetryStore;
class Translator;
class DebugLog;
class SettingsStore;

// The application-owned objects that the data layer's operations work on, passed by reference,
// and the host's services, each handed out on its own so an operation takes only what it uses.
struct DataContext {
    // `host` provides every service: the main window, or a stand-in for it.
    template <typename Host>
    DataContext(TelemetryStore& store, Host& host, Translator& translator, DebugLog& log, SettingsStore& settings,
                std::filesystem::path program_folder)
        : store(store)
        , feedback(host)
        , dialogs(host)
        , desktop(host)
        , machine_ids(host)
        , panels(host)
        , translator(translator)
        , log(log)
        , settings(settings)
        , program_folder(std::move(program_folder))
    {
    }

    TelemetryStore& store;
    LoadFeedback& feedback;
    Dialogs& dialogs;
    Desktop& desktop;
    MachineIds& machine_ids;
    AnalysisPanels& panels;
    Translator& translator;
    DebugLog& log;
    SettingsStore& settings;
    std::filesystem::path program_folder;  // the executable's folder, or LAPSCOPE_HOME
};

}  // namespace lapscope
