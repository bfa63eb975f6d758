#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/hand_over_turn.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/data/track_map/track_map.h"

namespace lapscope {

class GraphRenderer;
class GraphZoom;
class GroupButtons;
class Home;
class LayoutLoader;
class QtSettingsStore;
class SingleCopy;
class TimingWindow;

// One run of lapscope: owns the application's objects and starts the main window, or hands
// the command line over to the copy that already runs. A window or part that needs work of
// one it does not hold asks for it with a Qt signal (..._requested); all of them are connected
// here, in create_parts.
class Program {
public:
    // `hand_over_wait`: how long a second copy waits for its turn to hand over.
    Program(std::filesystem::path program_folder, std::string command_line, HandOverWait hand_over_wait = {});
    ~Program();

    // True when the main window runs; false when another copy runs and took over the command
    // line, so this copy ends without showing a window.
    bool start();
    // What the program ends with when start() returned false: 1 when the command line could
    // not be handed over, else 0.
    int exit_code() const { return exit_code_; }

    Home& home() { return *home_; }
    GraphTable& graph_table() { return graph_table_; }
    LayoutLoader& layout_loader() { return *layout_loader_; }
    TrackMap& track_map() { return track_map_; }

private:
    void create_parts();
    void show_lap_info();
    void hand_over_to_running_copy();
    void warn_when_settings_cannot_be_saved();

    std::filesystem::path program_folder_;
    std::string command_line_;
    HandOverWait hand_over_wait_;
    int exit_code_ = 0;
    Translator translator_;
    DebugLog log_;
    TelemetryStore store_;
    std::string application_title_;
    std::unique_ptr<QtSettingsStore> settings_;
    std::unique_ptr<SingleCopy> single_copy_;
    std::unique_ptr<Home> home_;
    GraphTable graph_table_;
    ZoomWindow zoom_window_;
    TrackMap track_map_;
    std::unique_ptr<LayoutLoader> layout_loader_;
    std::unique_ptr<GraphRenderer> graph_renderer_;
    std::unique_ptr<GraphZoom> graph_zoom_;  // the graph panels' mouse and key handlers
    std::unique_ptr<GroupButtons> group_buttons_;
    std::unique_ptr<TimingWindow> timing_window_;
};

}  // namespace lapscope
