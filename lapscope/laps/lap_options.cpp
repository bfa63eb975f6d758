/*
 * Builds the lap pop-up, a frameless tool window that stays on top and holds four action buttons
 * and six colour buttons, all acting on the store's current_lap. It also provides the helpers that
 * build the saved lap's file name and make its folder. Saving, checking and setting the reference
 * lap act only when lap_is_valid holds, and they switch the busy pointer on for their work. Most
 * actions emit redraw_all_data_requested so the data is drawn again. Saving shows progress in the
 * shared LoadFeedback box and leaves the "Lap saved" caption up until a single-shot timer calls
 * hide_lap_saved. Picking a colour writes it into the lap's block_extra and repaints the pop-up's
 * frame in it.
 */
#include "lapscope/laps/lap_options.h"

#include <string>
#include <system_error>

#include <QColor>
#include <QFrame>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "lapscope/data/base/program_folders.h"
#include "lapscope/data/checks/delta_time.h"
#include "lapscope/data/checks/offtrack_check.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/settings_store.h"
#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/lap_files/lap_file_writer.h"
#include "lapscope/data/lap_files/reference_lookup.h"
#include "lapscope/data/store/colour_helpers.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/lap_time_text.h"
#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

// Client area and frame of the pop-up, in pixels (1605 x 1290 and 1575 x 1275 twips).
constexpr QSize client_size{107, 86};
constexpr QRect background_box_rect{0, 0, 105, 85};
// Outline width in pixels: set_background_colour styles only this border, so the lap's colour
// shows as a frame round the buttons.
constexpr int background_box_outline = 4;

// The six colour buttons: left, first top, step and size in twips, and their fixed paint.
constexpr int colour_button_left = 120;
constexpr int colour_button_top = 120;
// Slot n's button top is colour_button_top + (n - 1) * colour_button_step twips, so slot 3 starts
// at 120 + 2 * 180 = 480 twips.
constexpr int colour_button_step = 180;
constexpr QSize colour_button_size{255, 195};
// Indexed by slot - 1; these only paint the buttons, and the colour a slot gives a lap comes from
// lap_slot_colour.
constexpr std::array<Colour, 6> colour_button_paint{0x0000C0, 0x00C000, 0xC00000, 0x00C0C0, 0xC000C0, 0xC0C000};

// How long "Lap saved" stays after the save, without holding up the user meanwhile.
constexpr int lap_saved_shown_ms = 500;

// Each of x, y, width and height is divided by twips_per_pixel in integer arithmetic, so
// remainders are dropped.
QRect from_twips(QRect twips)
{
    return {twips.x() / twips_per_pixel, twips.y() / twips_per_pixel, twips.width() / twips_per_pixel,
            twips.height() / twips_per_pixel};
}

// One file name part: no path separator and no "..", so the name stays in its folder.
std::string file_name_part(std::string text)
{
    std::erase_if(text, [](char c) { return c == '/' || c == '\\'; });
    // Removes one dot of the first ".." and searches again until no two dots are adjacent: "a..b"
    // becomes "a.b", and "..." becomes "." after two rounds.
    for (std::size_t dots = text.find(".."); dots != std::string::npos; dots = text.find(".."))
        text.erase(dots, 1);
    return text;
}

// Makes the folder a lap file goes into. One that cannot be made is named with the system's
// reason: the save that follows would only say that the folder is missing.
bool make_folder_of(DataContext& context, const std::filesystem::path& file)
{
    std::error_code error;
    // The error_code overload reports failure in error instead of throwing; a folder that already
    // exists gives no error, so the save goes ahead.
    std::filesystem::create_directories(file.parent_path(), error);
    if (!error)
        return true;
    context.dialogs.message_box("The folder of the lap file cannot be made:\r\n" + shown_full_path(file.parent_path()) +
                                    "\r\n" + error.message(),
                                MessageIcon::critical, MessageButtons::ok);
    return false;
}

}  // namespace

std::filesystem::path saved_lap_path(const std::filesystem::path& program_folder, std::string_view track,
                                     std::string_view driver, double lap_time)
{
    // Track and driver go through make_name_key and the three parts are joined with "_".
    // file_name_part then cleans the whole name, so a separator in any part, the lap time text
    // included, cannot reach the path.
    const std::string name = make_name_key(track) + "_" + make_name_key(driver) + "_" + format_lap_time(lap_time);
    return ProgramFolders(program_folder).laps() / (file_name_part(name) + ".lap");
}

LapOptions::LapOptions(LapWindowServices services, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , services_(std::move(services))
{
    setObjectName("LapOptions");
    // Shown under the pointer: it must not take the focus from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(client_size);
    background_box_ = new QFrame(this);
    background_box_->setObjectName("BackgroundBox");
    background_box_->setGeometry(background_box_rect);
    // background_box_ must exist before set_background_colour styles it. Being made before the
    // buttons, the frame is stacked under them.
    set_background_colour(background_colour_);

    // Each action button is placed in twips by add_action_button, and a click calls the matching
    // public slot directly.
    connect(add_action_button("BTN_Lap_Info", {420, 120, 495, 495}, QStyle::SP_FileDialogInfoView, "statistics"),
            &QPushButton::clicked, this, &LapOptions::show_statistics);
    connect(add_action_button("BTN_Export_to_file", {960, 120, 495, 495}, QStyle::SP_DialogSaveButton, "save lap"),
            &QPushButton::clicked, this, &LapOptions::save_lap);
    connect(add_action_button("BTN_LapCheckCorners", {420, 660, 495, 495}, QStyle::SP_DialogApplyButton, "check lap"),
            &QPushButton::clicked, this, &LapOptions::check_lap);
    connect(add_action_button("BTN_LapSetRef", {960, 660, 495, 495}, QStyle::SP_FileDialogStart,
                              "set as reference lap"),
            &QPushButton::clicked, this, &LapOptions::set_as_reference_lap);
    add_colour_buttons();

    // There is one shot per save; a second save within lap_saved_shown_ms restarts the timer,
    // since QTimer::start restarts a running timer.
    lap_saved_timer_ = new QTimer(this);
    lap_saved_timer_->setSingleShot(true);
    lap_saved_timer_->setInterval(lap_saved_shown_ms);
    connect(lap_saved_timer_, &QTimer::timeout, this, &LapOptions::hide_lap_saved);
}

QPushButton* LapOptions::add_action_button(const char* name, QRect twips, int icon, const char* tool_tip)
{
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(from_twips(twips));
    // The icon arrives as an int and is cast back to QStyle::StandardPixmap; the constructor
    // passes QStyle values.
    button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
    // The tool tip text is a dictionary key, translated once when the button is made.
    button->setToolTip(to_qstring(services_.context.translator.translate(tool_tip)));
    return button;
}

void LapOptions::add_colour_buttons()
{
    for (int slot = 1; slot <= 6; ++slot) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString("LapOptionsColour_%1").arg(slot));
        button->setFlat(true);
        button->setGeometry(from_twips({QPoint(colour_button_left, colour_button_top + (slot - 1) * colour_button_step),
                                        colour_button_size}));
        button->setStyleSheet(QString("QPushButton { background-color: %1; border: none; }")
                                  .arg(to_qcolor(colour_button_paint[static_cast<std::size_t>(slot - 1)]).name()));
        // slot is captured by value, so each button's lambda keeps its own number from 1 to 6.
        connect(button, &QPushButton::clicked, this, [this, slot] { choose_colour(slot); });
    }
}

void LapOptions::set_background_colour(Colour colour)
{
    background_colour_ = colour;
    // The #BackgroundBox selector limits the style to this frame, and only its border is set.
    background_box_->setStyleSheet(QString("QFrame#BackgroundBox { border: %1px solid %2; }")
                                       .arg(background_box_outline)
                                       .arg(to_qcolor(colour).name()));
}

bool LapOptions::lap_is_valid() const
{
    const TelemetryStore& store = services_.context.store;
    // The range check runs first, so block_type is never indexed with a current_lap of 0 or past
    // block_count; a block of another type than block_lap is refused as well.
    return store.current_lap > 0 && store.current_lap <= store.block_count &&
           store.block_type[store.current_lap] == block_lap;
}

void LapOptions::show_statistics()
{
    // The pop-up hides before the lap information window is asked for, then all data is redrawn.
    hide();
    emit show_lap_info_requested();
    emit redraw_all_data_requested();
}

void LapOptions::save_lap()
{
    DataContext& context = services_.context;
    LoadFeedback& feedback = context.feedback;
    TelemetryStore& store = context.store;
    // The busy pointer goes off at the end on every path, also when the lap is not valid and
    // nothing is saved.
    feedback.set_busy_pointer(true);
    hide();
    // The pop-up closes and the data redraws before the validity check, so a click on an invalid
    // lap still closes it.
    emit redraw_all_data_requested();
    if (lap_is_valid()) {
        feedback.show_progress(true);
        feedback.progress_box().clear();
        feedback.set_progress_caption(context.translator.translate("Saving lap..."));
        // Pumping messages lets the cleared box and its caption be drawn before the save runs.
        feedback.pump_messages();

        const int lap = store.current_lap;
        // The lap's parent block is its outing, whose description text holds the TRACK and DRIVER
        // fields. The lap number is the store's value at (lap, 0), and get_lap_time looks the time
        // up by outing and that number.
        const int outing = store.block_parent[lap];
        const std::string& outing_text = store.block_desc[outing];
        const int lap_number = static_cast<int>(store.at(lap, 0));
        const auto path = saved_lap_path(context.program_folder, get_field_value(outing_text, "TRACK"),
                                         get_field_value(outing_text, "DRIVER"),
                                         store.get_lap_time(outing, lap_number));
        // The path is remembered under LAST_LAP before the folder is made, so it is kept even when
        // the save then fails.
        context.settings.save_path("Filepaths", "LAST_LAP", path.string());
        // A lap that could not be saved has been reported; it is not "saved".
        if (make_folder_of(context, path) && save_lap_file(context, path, lap, lap_file::all_detail)) {
            feedback.set_progress_caption(context.translator.translate("Lap saved"));
            feedback.pump_messages();
            // After lap_saved_shown_ms, hide_lap_saved clears the box only if this caption is
            // still in it.
            lap_saved_timer_->start();
        } else {
            // On failure no "Lap saved" caption is shown; the progress box goes at once.
            hide_progress();
        }
    }
    feedback.set_busy_pointer(false);
}

void LapOptions::hide_progress()
{
    LoadFeedback& feedback = services_.context.feedback;
    feedback.show_progress(false);
    feedback.progress_box().clear();
}

void LapOptions::hide_lap_saved()
{
    // Another operation may have taken the progress box meanwhile; it keeps it.
    if (services_.context.feedback.current_progress_caption() == services_.context.translator.translate("Lap saved"))
        hide_progress();
}

void LapOptions::check_lap()
{
    // An invalid lap returns before the busy pointer is set, so nothing needs undoing.
    if (!lap_is_valid())
        return;
    DataContext& context = services_.context;
    context.feedback.set_busy_pointer(true);
    // The off-track test runs against the track map held in the services.
    update_offtrack_flag(context, services_.track_map, context.store.current_lap);
    context.feedback.set_busy_pointer(false);
}

void LapOptions::set_as_reference_lap()
{
    if (!lap_is_valid())
        return;
    DataContext& context = services_.context;
    const int lap = context.store.current_lap;
    context.feedback.set_busy_pointer(true);
    // Delta times are worked out against this lap first, so the redraw that follows already shows
    // them.
    calculate_delta_times(context, lap, 0);
    hide();
    emit redraw_all_data_requested();
    context.feedback.set_busy_pointer(false);

    // The reference file is written after the busy pointer is released, and its name is keyed by
    // the store's current_track.
    const auto path = reference_lap_path(context.program_folder, make_name_key(context.store.current_track));
    if (make_folder_of(context, path))
        save_lap_file(context, path, lap, lap_file::all_detail);
}

void LapOptions::choose_colour(int slot)
{
    const std::optional<Colour> colour = lap_slot_colour(slot);
    TelemetryStore& store = services_.context.store;
    if (!colour || store.current_lap < 1 || store.current_lap > store.block_count)
        return;
    // The colour goes into the lap's block_extra before the frame is repainted and the redraw is
    // asked for, so the redraw reads the new colour.
    store.block_extra[store.current_lap][1] = *colour;
    store.block_extra[store.current_lap][0] = 1;
    set_background_colour(*colour);
    emit redraw_all_data_requested();
}

}  // namespace lapscope
