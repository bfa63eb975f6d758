#include "lapscope/analysis/home.h"

#include <QApplication>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QFrame>
#include <QLabel>
#include <QTime>
#include <QToolButton>
#include <QWindow>
#include <cstdlib>

#include "lapscope/analysis/about_box.h"
#include "lapscope/analysis/command_line_file.h"
#include "lapscope/analysis/hand_over_setting.h"
#include "lapscope/data/base/config_file.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/program_folders.h"
#include "lapscope/data/host/settings_store.h"
#include "lapscope/data/host/show_document.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/store/work_in_progress.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/desktop.h"
#include "lapscope/platform/desktop_opener.h"
#include "lapscope/platform/system_helpers.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

constexpr char filepaths_section[] = "Filepaths";
constexpr char last_telemetry_key[] = "LAST_SPT";
constexpr char telemetry_file_name[] = "telemetry.spt";

// Pauses of the timer's long steps, in milliseconds.
constexpr int screen_change_settle_ms = 500;
constexpr int after_resize_ms = 1000;
constexpr int before_handover_load_ms = 2000;
constexpr int after_handover_load_ms = 1000;

// The help document lies in the simulator's Options folder.
std::filesystem::path help_document(const std::filesystem::path& program_folder)
{
    return ProgramFolders(program_folder).simulator_options() / "Quillet_2002_Telemetry.doc";
}

}  // namespace

// The window draws its own title and window buttons and covers the screen: a window manager's
// frame would add a second set of both.
Home::Home(HomeServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , services_(std::move(services))
    , timer_(this)
    , boxes_(services_.application_title)
{
    setObjectName("home");
    create_controls();
    set_colours();
    connect_buttons();
    timer_.setObjectName("Timer1");
    timer_.setInterval(timer_interval_ms);
    connect(&timer_, &QTimer::timeout, this, &Home::timer_tick);
}

Home::~Home() = default;

void Home::connect_buttons()
{
    HomeControls& c = controls_;
    connect(c.load_telemetry, &QToolButton::clicked, this, &Home::load_telemetry_button);
    connect(c.browser, &QToolButton::clicked, this, &Home::browser_button);
    connect(c.ranking_home, &QToolButton::clicked, this, &Home::open_ranking_page_requested);
    connect(c.help, &QToolButton::clicked, this, &Home::help_button);
    connect(c.about, &QToolButton::clicked, this, &Home::about_button);
    connect(c.minimise, &QToolButton::clicked, this, &Home::minimise_button);
    connect(c.return_to_garage, &QToolButton::clicked, this, &Home::return_button);
    connect(c.exit, &QToolButton::clicked, this, &Home::exit_button);
}

DataContext Home::data_context()
{
    return {services_.store, *this, services_.translator, services_.log, services_.settings, services_.program_folder};
}

std::string Home::translate(const std::string& text)
{
    return services_.translator.translate(text);
}

void Home::set_caption(const std::string& caption)
{
    setWindowTitle(to_qstring(caption));
}

// --- start-up -------------------------------------------------------------------------------

void Home::start_up(const std::string& command_line)
{
    HomeControls& c = controls_;
    // Seeds the random numbers of the ranking request.
    std::srand(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay() / 1000));
    for (Canvas* panel : c.graph1)
        panel->hide();
    c.title->setText(to_qstring(services_.application_title));
    c.progress_box->hide();
    emit load_layout_groups_requested();
    services_.store.telemetry_track_file = "NULL";
    services_.store.current_track = "(no data loaded)";

    const std::pair<QToolButton*, const char*> tool_tips[] = {
        {c.browser, "load lap"}, {c.ranking_home, "view world rankings"},  {c.help, "Help"},        {c.about, "About"},
        {c.exit, "Exit"},        {c.return_to_garage, "return to garage"}, {c.minimise, "minimise"}};
    for (const auto& [button, text] : tool_tips)
        button->setToolTip(to_qstring(translate(text)));
    c.return_to_garage->hide();

    const std::string mph = read_config_value(services_.program_folder, "display_in_mph");
    display_in_mph_ = number_at_start(mph.empty() ? "1" : mph);

    load_command_line_file(command_line);
    pump_.pump_now();
    timer_.start();
}

void Home::load_command_line_file(const std::string& command_line)
{
    if (trim(command_line).empty())
        return;
    // Shown over the whole screen as the first tick will place it: a box the load opens over a
    // smaller main window stays an unpainted black rectangle under X servers without a window
    // manager, such as Xvfb.
    cover_screen(parse_resolution_text(screen_resolution_text()));
    show();
    const CommandLineFile file = command_line_file(command_line);
    if (file.quoted)
        services_.log.debug_log(file.path);
    pump_.pump_now();
    // The redraw after the load reloads the layout even when the load skipped the file.
    services_.store.new_data_loaded = true;
    load_and_show(file.path);
    controls_.return_to_garage->show();
}

void Home::load_and_show(const std::string& path)
{
    emit load_telemetry_file_requested(path);
    pump_.pump_now();
    redraw_all_data();
}

// --- timer ----------------------------------------------------------------------------------

void Home::timer_tick()
{
    // Work that pumps messages (a load, a ranking submission) finishes on the data it began
    // with, and a modal window's buttons act on the data it shows: the tick runs once the work
    // has ended and the last modal window has closed.
    if (services_.store.busy || services_.store.work_in_progress > 0 || QApplication::activeModalWidget())
        return;
    if (!isMinimized())
        watch_screen_size();
    pick_up_handed_over_file();
    redraw_deferred();
}

void Home::watch_screen_size()
{
    const std::string resolution = screen_resolution_text();
    if (resolution == last_resolution_)
        return;
    timer_.stop();
    lapscope::pause_ms(screen_change_settle_ms);
    const ScreenPixels screen = parse_resolution_text(resolution);
    set_window_state_normal();
    pump_.pump_now();
    cover_screen(screen);
    pump_.pump_now();
    last_resolution_ = resolution;
    lapscope::pause_ms(after_resize_ms);
    timer_.start();
}

// The outer size covers the whole screen (and fires the placement).
void Home::cover_screen(ScreenPixels screen)
{
    const QSize frame_extra = frameGeometry().size() - size();
    move(0, 0);
    resize(screen.width - frame_extra.width(), screen.height - frame_extra.height());
}

void Home::pick_up_handed_over_file()
{
    const std::string handed_over = services_.settings.get_path(hand_over_setting::section, hand_over_setting::key);
    if (handed_over.empty())
        return;
    // Emptied before the load, so a value is picked up once; an idle tick writes nothing.
    services_.settings.save_path(hand_over_setting::section, hand_over_setting::key, "");
    timer_.stop();
    lapscope::pause_ms(before_handover_load_ms);
    lapscope::raise_thread_priority();
    set_window_state_normal();
    load_and_show(command_line_file(handed_over).path);
    lapscope::pause_ms(after_handover_load_ms);
    refresh_timing_window(true);
    controls_.return_to_garage->show();
    pump_.pump_now();
    timer_.start();
}

void Home::redraw_deferred()
{
    if (!repaint_pending_)
        return;
    timer_.stop();
    set_window_state_normal();
    redraw_all_data();
    repaint_pending_ = false;
    timer_.start();
}

void Home::set_window_state_normal()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// --- public operations ----------------------------------------------------------------------

void Home::redraw_all_data()
{
    refresh_timing_window(false);
    if (services_.store.new_data_loaded) {
        emit load_layout_requested("CURRENT");
        services_.store.new_data_loaded = false;
    }
    emit redraw_graphs_requested();
    repaint_pending_ = false;
}

void Home::refresh_timing_window(bool recalc)
{
    emit refresh_timing_window_requested(recalc);
}

void Home::set_high_priority()
{
    lapscope::raise_thread_priority();
}

void Home::bring_to_front()
{
    if (isMinimized())
        set_window_state_normal();
    raise();
    activateWindow();
}

// --- buttons --------------------------------------------------------------------------------

void Home::load_telemetry_button()
{
    services_.store.busy = true;
    services_.settings.save_path(filepaths_section, last_telemetry_key, telemetry_file_name);
    load_and_show(telemetry_file_name);
    services_.store.busy = false;
}

void Home::browser_button()
{
    set_busy_pointer(true);
    emit show_lap_browser_requested();
    set_busy_pointer(false);
}

void Home::help_button()
{
    const std::filesystem::path document = help_document(services_.program_folder);
    std::error_code error;
    if (!std::filesystem::is_regular_file(document, error))
        message_box("The help document was not found:\r\n" + shown_path(document), MessageIcon::exclamation,
                    MessageButtons::ok);
    else
        show_document(*this, *this, document, "the help document");
}

void Home::about_button()
{
    AboutBox about(services_.application_title, this);
    about.exec();
    redraw_all_data();
}

void Home::minimise_button()
{
    setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
    set_caption(services_.application_title);
}

void Home::return_button()
{
    minimise_button();
    services_.log.debug_log("activated quillet window from BTN_return_click");
    activate_simulator_window();
}

void Home::exit_button()
{
    services_.log.debug_log("activated quillet window from BTN_Exit_click");
    activate_simulator_window();
    close();
    QCoreApplication::quit();
}

// --- window events --------------------------------------------------------------------------

void Home::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!watching_exposure_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
        watching_exposure_ = true;
    }
}

bool Home::eventFilter(QObject* watched, QEvent* event)
{
    // The window's picture is uncovered as a whole (first shown, restored, shown again): redraw
    // everything on the next tick. A part uncovered while the window stays exposed (the lap
    // pop-up moving or hiding) is painted from the canvases' own pictures, so a hover
    // highlight stays.
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        const bool exposed = windowHandle()->isExposed();
        if (exposed && !picture_exposed_) {
            repaint_pending_ = true;
            set_caption("");
        }
        picture_exposed_ = exposed;
    }
    return QWidget::eventFilter(watched, event);
}

void Home::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The caption keeps the application title on focus loss: the task bar and the window list
    // show it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        controls_.button_frame->hide();
    // A restored window is placed again: its size may have changed while it was minimised.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized))
        place_controls();
}

// --- services of the main window ------------------------------------------------------------

void Home::show_progress(bool visible)
{
    controls_.progress_box->setVisible(visible);
}

void Home::set_progress_caption(const std::string& caption)
{
    controls_.progress_label->setText(to_qstring(caption));
}

std::string Home::current_progress_caption() const
{
    return to_cp1252(controls_.progress_label->text());
}

DrawSurface& Home::progress_box()
{
    return *controls_.progress_box;
}

void Home::set_busy_pointer(bool busy)
{
    busy_pointer_.set(busy);
}

// The data layer pumps and shows boxes only in the middle of its work.
void Home::pump_messages()
{
    const WorkInProgress work(services_.store);
    pump_.pump();
}

void Home::pause_ms(int milliseconds)
{
    lapscope::pause_ms(milliseconds);
}

void Home::raise_thread_priority()
{
    lapscope::raise_thread_priority();
}

void Home::normal_thread_priority()
{
    lapscope::normal_thread_priority();
}

MessageAnswer Home::message_box(const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    const WorkInProgress work(services_.store);
    return boxes_.message_box(text, icon, buttons, this);
}

DrawSurface& Home::graph_panel_0()
{
    return *controls_.graph1[0];
}

std::string Home::password_box(const std::string& prompt, const std::string& title)
{
    const WorkInProgress work(services_.store);
    return boxes_.password_box(prompt, title, this);
}

void Home::open_document(const std::filesystem::path& path, std::function<void()> on_failure)
{
    lapscope::open_document(path, this, std::move(on_failure));
}

void Home::open_address(const std::string& url, std::function<void()> on_failure)
{
    lapscope::open_address(url, this, std::move(on_failure));
}

std::string Home::network_adapter_id()
{
    return lapscope::network_adapter_id();
}

std::string Home::disk_serial_id(const std::filesystem::path& folder)
{
    return lapscope::disk_serial_id(folder);
}

}  // namespace lapscope
