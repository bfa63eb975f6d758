#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lapscope/analysis/home_placement.h"
#include "lapscope/data/host/analysis_panels.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/desktop.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/machine_ids.h"
#include "lapscope/platform/busy_pointer.h"
#include "lapscope/platform/message_pump.h"
#include "lapscope/platform/standard_boxes.h"

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QScrollBar;
class QToolButton;

namespace lapscope {

class Canvas;
class DebugLog;
class SettingsStore;
class TelemetryStore;
class Translator;

// The application-owned objects the main window works with.
struct HomeServices {
    TelemetryStore& store;
    Translator& translator;
    DebugLog& log;
    SettingsStore& settings;
    std::filesystem::path program_folder;  // the executable's folder, or LAPSCOPE_HOME
    std::string application_title;         // the translated window title, Windows-1252
};

// The main window's controls. Rows of controls are arrays; their object names carry the index
// after an underscore ("graph1_0" .. "graph1_21", see indexed_name).
struct HomeControls {
    static constexpr int graph_panel_count = 22;  // panel 21 shows no graph
    static constexpr int group_button_count = 9;
    static constexpr int layout_picture_count = 6;

    QLabel* home_background = nullptr;
    QFrame* button_frame = nullptr;
    std::array<Canvas*, graph_panel_count> graph1{};
    std::array<QLabel*, layout_picture_count> image1{};
    Canvas* timing_window = nullptr;
    QScrollBar* lap_scroll = nullptr;
    QScrollBar* outing_scroll = nullptr;
    QComboBox* layout_list = nullptr;
    std::array<QToolButton*, 2> layoutflick{};
    QLabel* layout_label = nullptr;                         // LBL_Layout
    std::array<QLabel*, group_button_count> group_back{};   // BTN_back
    std::array<QLabel*, group_button_count> group_label{};  // BTN_Label
    Canvas* progress_box = nullptr;                         // progressbox
    QLabel* progress_label = nullptr;                       // progressLabel, inside progressbox
    QLabel* title = nullptr;                                // LabelTitle
    QLabel* title_shadow = nullptr;                         // LabelTitleShadow
    QToolButton* load_telemetry = nullptr;
    QToolButton* browser = nullptr;
    QToolButton* ranking_home = nullptr;
    QToolButton* help = nullptr;
    QToolButton* about = nullptr;
    QToolButton* minimise = nullptr;
    QToolButton* return_to_garage = nullptr;
    QToolButton* exit = nullptr;
    QLabel* current_view_label = nullptr;
    QListWidget* list1 = nullptr;
};

// The main window `home`: start-up, the one-second timer (screen-size watch, hand-over
// pick-up, deferred repaint), the command buttons, the placement of its controls on every
// resize, and the services the data layer asks of its host.
class Home : public QWidget,
             public LoadFeedback,
             public Dialogs,
             public Desktop,
             public MachineIds,
             public AnalysisPanels {
    Q_OBJECT
public:
    static constexpr int timer_interval_ms = 1000;

    // Creates the controls with their colours; nothing is loaded yet.
    explicit Home(HomeServices services, QWidget* parent = nullptr);
    ~Home() override;

    // The start-up steps after the single-copy test: layouts, texts, display_in_mph and the
    // telemetry file named on `command_line` (exactly as received). Starts the timer.
    void start_up(const std::string& command_line);

    HomeControls& controls() { return controls_; }
    // The data layer's operations take this; this window provides its host services.
    DataContext data_context();

    // Public operations of the main window.
    void redraw_all_data();
    void set_high_priority();
    // Restores a minimised window and raises it (a second copy asked for the running one).
    void bring_to_front();
    // One tick of Timer1; the timer calls it every second.
    void timer_tick();

    bool repaint_pending() const { return repaint_pending_; }
    const std::string& last_resolution() const { return last_resolution_; }
    const FontSizes& font_sizes() const { return font_sizes_; }
    // 0 shows speeds in km/h; anything else in the stored miles-per-hour scale.
    double display_in_mph() const { return display_in_mph_; }
    const std::string& application_title() const { return services_.application_title; }

    // The data layer's host services.
    void show_progress(bool visible) override;
    void set_progress_caption(const std::string& caption) override;
    std::string current_progress_caption() const override;
    DrawSurface& progress_box() override;
    void set_busy_pointer(bool busy) override;
    void pump_messages() override;
    void pause_ms(int milliseconds) override;
    void raise_thread_priority() override;
    void normal_thread_priority() override;
    MessageAnswer message_box(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
    DrawSurface& graph_panel_0() override;
    void refresh_timing_window(bool recalc) override;
    std::string password_box(const std::string& prompt, const std::string& title) override;
    void open_document(const std::filesystem::path& path, std::function<void()> on_failure) override;
    void open_address(const std::string& url, std::function<void()> on_failure) override;
    std::string network_adapter_id() override;
    std::string disk_serial_id(const std::filesystem::path& folder) override;

signals:
    // Work of the program's other parts that the main window asks for at fixed points; the
    // program connects them, and one left unconnected does nothing.
    void load_telemetry_file_requested(const std::string& path);
    void load_layout_groups_requested();                  // reads groups.ini and loads the start-up layout
    void load_layout_requested(const std::string& name);  // a layout file or "CURRENT"
    void refresh_timing_window_requested(bool recalc);
    void redraw_graphs_requested();     // redraws graph panels 0 .. graph_count - 1
    void show_lap_browser_requested();  // the lap browser, modal, owned by the main window
    void open_ranking_page_requested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (home_controls.cpp).
    void create_controls();
    void set_colours();
    void connect_buttons();

    // Resize handling (home_resize.cpp).
    void place_controls();
    std::vector<QWidget*> placed_controls() const;
    ControlRects current_rects() const;
    void apply_rects(const ControlRects& rects);
    void apply_fonts();

    // Timer steps.
    void watch_screen_size();
    void cover_screen(ScreenPixels screen);
    void pick_up_handed_over_file();
    void redraw_deferred();
    void set_window_state_normal();
    void load_command_line_file(const std::string& command_line);
    // Loads a telemetry file, pumps, and redraws everything for it.
    void load_and_show(const std::string& path);

    // Button actions.
    void load_telemetry_button();
    void browser_button();
    void help_button();
    void about_button();
    void minimise_button();
    void return_button();
    void exit_button();

    void set_caption(const std::string& caption);
    std::string translate(const std::string& text);

    HomeServices services_;
    HomeControls controls_;
    QTimer timer_;
    MessagePump pump_;
    BusyPointer busy_pointer_;
    StandardBoxes boxes_;
    bool repaint_pending_ = false;
    std::string last_resolution_;
    FontSizes font_sizes_;
    double display_in_mph_ = 1;
    bool watching_exposure_ = false;
    bool picture_exposed_ = false;  // as the last expose event of the window left it
};

}  // namespace lapscope
