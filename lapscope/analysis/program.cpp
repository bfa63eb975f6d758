#include "lapscope/analysis/program.h"

#include <QGuiApplication>

#include "lapscope/analysis/command_line_file.h"
#include "lapscope/analysis/graph_renderer.h"
#include "lapscope/analysis/graph_zoom.h"
#include "lapscope/analysis/group_buttons.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/layout_loader.h"
#include "lapscope/analysis/single_copy.h"
#include "lapscope/analysis/timing_window.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/host/application_title.h"
#include "lapscope/data/ranking/ranking_page.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/laps/lap_browser.h"
#include "lapscope/laps/lap_info.h"
#include "lapscope/laps/lap_options.h"
#include "lapscope/platform/qt_settings_store.h"
#include "lapscope/platform/standard_boxes.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

Program::Program(std::filesystem::path program_folder, std::string command_line, HandOverWait hand_over_wait)
    : program_folder_(std::move(program_folder))
    , command_line_(std::move(command_line))
    , hand_over_wait_(std::move(hand_over_wait))
    , translator_(program_folder_)
    , log_(program_folder_)
{
}

Program::~Program() = default;

bool Program::start()
{
    // The application title names the settings store and the running copy; Qt adds it to
    // every window title, so the window carries it even while its own caption is empty.
    application_title_ = translator_.translate(window_title);
    QGuiApplication::setApplicationDisplayName(to_qstring(application_title_));
    settings_ = std::make_unique<QtSettingsStore>(application_title_);
    single_copy_ = std::make_unique<SingleCopy>(application_title_);
    const SingleCopy::Claim claim = single_copy_->claim();
    if (claim == SingleCopy::Claim::another_copy_runs) {
        hand_over_to_running_copy();
        return false;
    }
    // A copy that hands over leaves the running copy's log alone.
    const bool log_started = log_.start_afresh();
    if (const int removed = remove_stale_scratch_folders())
        log_.debug_log("removed " + std::to_string(removed) + " scratch folders of earlier runs");

    home_ = std::make_unique<Home>(HomeServices{store_, translator_, log_, *settings_, program_folder_,
                                                application_title_});
    if (!log_started)
        home_->message_box("The debug log cannot be written:\r\n" + shown_path(log_.path()) +
                               "\r\nThe program folder must be writable by you; LAPSCOPE_HOME can name a writable "
                               "copy of it.",
                           MessageIcon::exclamation, MessageButtons::ok);
    warn_when_settings_cannot_be_saved();
    // Without the lock no other copy can be ruled out: this copy says so and runs on, as the
    // user asked for it.
    if (claim == SingleCopy::Claim::failed) {
        log_.debug_log(single_copy_->failure());
        home_->message_box(single_copy_->failure() + ".\r\nA second copy started now would not find this one.",
                           MessageIcon::exclamation, MessageButtons::ok);
    }
    create_parts();
    home_->start_up(command_line_);
    home_->show();
    return true;
}

// The main window's parts, and the connections through which each asks another for work.
void Program::create_parts()
{
    Home* home = home_.get();
    QObject::connect(single_copy_.get(), &SingleCopy::front_requested, home, &Home::bring_to_front);
    QObject::connect(home, &Home::load_telemetry_file_requested, home, [this](const std::string& path) {
        DataContext context = home_->data_context();
        load_telemetry_file(context, path);
    });
    QObject::connect(home, &Home::open_ranking_page_requested, home, [this] {
        DataContext context = home_->data_context();
        open_ranking_page(context);
    });

    layout_loader_ = std::make_unique<LayoutLoader>(*home, graph_table_);
    graph_renderer_ = std::make_unique<GraphRenderer>(*home, graph_table_, zoom_window_, track_map_);
    QObject::connect(home, &Home::load_layout_requested, layout_loader_.get(), &LayoutLoader::load_layout);
    QObject::connect(layout_loader_.get(), &LayoutLoader::draw_graph_frame_requested, home,
                     [this](int g) { graph_renderer_->draw_graph_frame(g); });
    QObject::connect(home, &Home::redraw_graphs_requested, home, [this] { graph_renderer_->redraw_graphs(); });
    // Mouse and keys on the graph panels: zoom windows, re-centring, the single-graph view.
    graph_zoom_ = std::make_unique<GraphZoom>(*home, graph_table_, zoom_window_, *layout_loader_, *graph_renderer_);
    connect_graph_panels(home->controls(), *graph_zoom_);
    group_buttons_ = std::make_unique<GroupButtons>(*home, *layout_loader_);
    QObject::connect(home, &Home::load_layout_groups_requested, home, [this] { group_buttons_->load_layout_groups(); });

    // The lap pop-up belongs to the main window, which deletes it.
    auto* lap_options = new LapOptions(LapWindowServices{home->data_context(), track_map_}, home);
    QObject::connect(lap_options, &LapOptions::show_lap_info_requested, home, [this] { show_lap_info(); });
    QObject::connect(lap_options, &LapOptions::redraw_all_data_requested, home, &Home::redraw_all_data);
    timing_window_ = std::make_unique<TimingWindow>(*home, *lap_options);
    QObject::connect(home, &Home::refresh_timing_window_requested, timing_window_.get(),
                     &TimingWindow::refresh_timing_window);
    QObject::connect(timing_window_.get(), &TimingWindow::show_lap_info_requested, home, [this] { show_lap_info(); });
    QObject::connect(timing_window_.get(), &TimingWindow::redraw_graphs_requested, home,
                     [this] { graph_renderer_->redraw_graphs(); });

    // The lap browser belongs to the main window; one object keeps its selection between openings.
    auto* lap_browser = new LapBrowser(home->data_context(), home);
    QObject::connect(home, &Home::show_lap_browser_requested, lap_browser, &LapBrowser::show_modally);
    QObject::connect(lap_browser, &LapBrowser::redraw_all_data_requested, home, &Home::redraw_all_data);
}

void Program::show_lap_info()
{
    LapInfo lap_info(LapWindowServices{home_->data_context(), track_map_}, home_.get());
    lap_info.exec();
}

void Program::hand_over_to_running_copy()
{
    if (!command_line_.empty()) {
        std::error_code error;
        const std::filesystem::path current_folder = std::filesystem::current_path(error);
        const std::optional<std::string> handed_over = command_line_to_hand_over(command_line_, current_folder);
        const std::filesystem::path lock_file = SingleCopy::hand_over_lock_path(application_title_);
        const std::string failure = handed_over
                                        ? hand_over_in_turn(*settings_, lock_file, *handed_over, hand_over_wait_)
                                        : "The current folder cannot be read (" + error.message() + ")";
        // The running copy would never hear of the file: say so here, where the user started it.
        if (!failure.empty()) {
            StandardBoxes(application_title_)
                .message_box(command_line_file(handed_over.value_or(command_line_)).path +
                                 " could not be handed over to the running copy of the program.\r\n" + failure + ".",
                             MessageIcon::exclamation, MessageButtons::ok);
            exit_code_ = 1;
            return;
        }
    }
    QGuiApplication::setApplicationDisplayName("NULL");
    SingleCopy::call_running_copy(application_title_);
}

// Once a run, at start-up or at the first save that fails.
void Program::warn_when_settings_cannot_be_saved()
{
    QObject::connect(settings_.get(), &QtSettingsStore::write_failed, home_.get(), [this](const std::string& failure) {
        log_.debug_log(failure);
        home_->message_box(failure + ".\r\nSettings changed now are kept only until the program ends.",
                           MessageIcon::exclamation, MessageButtons::ok);
    });
    settings_->check_writable();
}

}  // namespace lapscope
