#pragma once

#include <filesystem>

namespace lapscope {

class TelemetryStore;
class MainWindowLink;
class Translator;
class DebugLog;
class SettingsStore;

// The application-owned objects that the data layer's operations work on, passed by reference.
struct DataContext {
    TelemetryStore& store;
    MainWindowLink& window;
    Translator& translator;
    DebugLog& log;
    SettingsStore& settings;
    std::filesystem::path program_folder;  // the executable's folder, or LAPSCOPE_HOME
};

} // namespace lapscope
