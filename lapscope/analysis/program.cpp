#include "lapscope/analysis/program.h"

#include <QGuiApplication>

#include "lapscope/analysis/command_line_file.h"
#include "lapscope/analysis/graph_renderer.h"
#include "lapscope/analysis/graph_zoom.h"
#include "lapscope/analysis/group_buttons.h"
#include "lapscope/analysis/hand_over_setting.h"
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

Program::Program(std::filesystem::path program_folder, std::string command_line)
    : program_folder_(std::move(program_folder))
    , command_line_(std::move(command_line))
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
    QObject::connect(single_copy_.get(), &SingleCopy::front_requested, home_.get(), &Home::bring_to_front);
    home_->hooks().load_telemetry_file = [this](const std::string& path) {
        DataContext context = home_->data_context();
        load_telemetry_file(context, path);
    };
    layout_loader_ = std::make_unique<LayoutLoader>(*home_, graph_table_);
    graph_renderer_ = std::make_unique<GraphRenderer>(*home_, graph_table_, zoom_window_, track_map_);
    layout_loader_->draw_graph_frame = [this](int g) { graph_renderer_->draw_graph_frame(g); };
    home_->hooks().redraw_graphs = [this] { graph_renderer_->redraw_graphs(); };
    // Mouse and keys on the graph panels: zoom windows, re-centring, the single-graph view.
    graph_zoom_ = std::make_unique<GraphZoom>(*home_, graph_table_, zoom_window_, *layout_loader_, *graph_renderer_);
    connect_graph_panels(home_->controls(), *graph_zoom_);
    group_buttons_ = std::make_unique<GroupButtons>(*home_, *layout_loader_);
    home_->hooks().load_layout = [this](const std::string& name) { layout_loader_->load_layout(name); };
    home_->hooks().load_layout_groups = [this] { group_buttons_->load_layout_groups(); };
    // The lap pop-up belongs to the main window, which deletes it.
    const LapWindowServices lap_services{home_->data_context(), track_map_, [this] { home_->redraw_all_data(); }};
    const auto show_lap_info = [this, lap_services] {
        LapInfo lap_info(lap_services, home_.get());
        lap_info.exec();
    };
    auto* lap_options = new LapOptions(lap_services, show_lap_info, home_.get());
    timing_window_ = std::make_unique<TimingWindow>(*home_, LapWindows{*lap_options, show_lap_info});
    home_->hooks().refresh_timing_window = [this](bool recalc) { timing_window_->refresh_timing_window(recalc); };
    home_->hooks().open_ranking_page = [this] {
        DataContext context = home_->data_context();
        open_ranking_page(context);
    };
    // The lap browser belongs to the main window; one object keeps its selection between openings.
    auto* lap_browser = new LapBrowser(home_->data_context(), [this] { home_->redraw_all_data(); }, home_.get());
    home_->hooks().show_lap_browser = [lap_browser] { lap_browser->show_modally(); };
    home_->start_up(command_line_);
    home_->show();
    return true;
}

void Program::hand_over_to_running_copy()
{
    if (!command_line_.empty()) {
        settings_->save_path(hand_over_setting::section, hand_over_setting::key, command_line_);
        // The running copy would never hear of the file: say so here, where the user started it.
        if (!settings_->write_failure().empty()) {
            StandardBoxes(application_title_)
                .message_box(command_line_file(command_line_).path +
                                 " could not be handed over to the running copy of the program.\r\n" +
                                 settings_->write_failure() + ".",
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
    settings_->on_write_failure([this](const std::string& failure) {
        log_.debug_log(failure);
        home_->message_box(failure + ".\r\nSettings changed now are kept only until the program ends.",
                           MessageIcon::exclamation, MessageButtons::ok);
    });
    settings_->check_writable();
}

} // namespace lapscope
