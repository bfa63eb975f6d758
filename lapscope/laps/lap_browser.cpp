/*
 * A frameless modal window that lists the lap files of the laps folder on a hand-drawn canvas,
 * narrows the list with one filter combo per column, and loads or deletes the selected lap.
 * show_modally first runs load_window, which scans the folder into table_, sorts it, fills the
 * combos, preselects the current track's circuit and draws. Only then does it block in exec.
 * draw_lap_list is the one painter, and it also records each row's vertical centre, which
 * list_click matches against the last mouse position. filling_filters_ stops the combos' own index
 * changes from redrawing while they are refilled, and the store's busy flag turns away clicks and
 * loads while a lap loads.
 */
#include "lapscope/laps/lap_browser.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <system_error>

#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/host/analysis_panels.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/settings_store.h"
#include "lapscope/data/lap_files/lap_file_reader.h"
#include "lapscope/data/lap_files/reference_lookup.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/laps/dialog_frame.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

// Places and sizes are in twips and become pixels through dialog_rect. The list canvas works in
// twips too, so drawing uses these values directly.
constexpr int window_width = 8700;
constexpr int window_height = 7860;
constexpr int window_edge_pixels = 2;
constexpr int list_left = 360;
constexpr int list_top = 1080;
constexpr int list_width = 7995;
constexpr int list_height = 5715;
constexpr int scroll_left = 7800;  // inside the list
constexpr int scroll_width = 225;
constexpr int combo_height = 315;
constexpr int command5_left = 7980;  // 165 twips after the last combo's place
// Left edges of columns 1 to 5 inside the list. Entry 0 is unused, because row numbers are
// right-aligned at number_right.
constexpr std::array<int, lap_column_count> column_x{0, 400, 1300, 2800, 4600, 6050};
constexpr int number_right = 300;  // row numbers end 100 twips left of column 1
constexpr int click_reach = 1000;  // a click further from every row selects nothing

constexpr Colour list_back = rgb(0, 0, 17);
constexpr Colour list_text = rgb(187, 187, 255);
constexpr Colour selected_text = rgb(0, 0, 0);
constexpr Colour selected_back = rgb(136, 136, 255);
const QString list_style = "color: rgb(187,187,255); background: rgb(0,0,17);";
// The "C" button in the list's colours, framed so that it shows at rest.
const QString clear_button_style = "QToolButton { color: rgb(187,187,255); background: rgb(0,0,17);"
                                   " border: 1px solid rgb(187,187,255); }"
                                   "QToolButton:hover { background: rgb(34,34,72); }";

// Left, top and width in twips of each filter combo's starting place. place_filter_combos keeps
// the gaps between these places and the first shown combo's left edge, and changes only the
// widths.
struct ComboPlace {
    int left;
    int top;
    int width;
};
// Entry 0 is unused, entry 1 is the hidden combo, and entries 2 to 5 are the shown ones.
constexpr std::array<ComboPlace, lap_column_count> combo_places{
    {{0, 0, 0}, {420, 360, 330}, {1440, 480, 1455}, {3060, 480, 1575}, {4800, 480, 1455}, {6480, 480, 1335}}};
// Head items of FilterCombo 2 .. 5, translated and put in brackets.
constexpr std::array<const char*, lap_column_count> combo_heads{"", "", "Circuit", "Driver", "Team", "Date"};

QFont bold_italic_arial()
{
    QFont font("Arial");
    font.setPointSizeF(9);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QToolButton* make_button(QWidget* parent, const char* name, QRect rect)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setAutoRaise(true);
    return button;
}

// Keeps the store's busy flag set while a lap loads, and clears it however the load ends.
class BusyFlag {
public:
    // Sets the flag on construction. Because the object can't be copied, one object owns the
    // clearing, which the destructor does on a return or an exception alike.
    explicit BusyFlag(bool& busy) : busy_(busy) { busy_ = true; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;
    ~BusyFlag() { busy_ = false; }

private:
    bool& busy_;
};

}  // namespace

LapBrowser::LapBrowser(DataContext context, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , context_(std::move(context))
    , boxes_(context_.translator)
{
    setObjectName("LapBrowser");
    setModal(true);
    create_controls();
    connect_controls();
}

void LapBrowser::create_controls()
{
    setFixedSize(dialog_rect(0, 0, window_width, window_height).size());
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    image1_ = new QLabel(this);
    image1_->setObjectName("Image1");
    auto* shape2 = new QFrame(this);
    shape2->setObjectName("Shape2");
    shape2->setGeometry(dialog_rect(list_left - 60, list_top - 60, list_width + 120, list_height + 120));
    shape2->setStyleSheet("QFrame#Shape2 { border: 1px solid rgb(187,187,255); background: transparent; }");

    laplist_ = new Canvas(this);
    laplist_->setObjectName("laplist");
    laplist_->setGeometry(dialog_rect(list_left, list_top, list_width, list_height));
    laplist_->set_scale_mode(ScaleMode::twips);
    laplist_->set_font_name("Arial");
    laplist_->set_font_size(8.25);
    laplist_->setMouseTracking(true);
    laplist_->installEventFilter(this);

    // A child of the list, so its place is inside the canvas; load_window sets that place. Steps
    // are in twips, like the scroll offset draw_lap_list subtracts: one row per arrow step, one
    // list height per page.
    vscroll1_ = new QScrollBar(Qt::Vertical, laplist_);
    vscroll1_->setObjectName("VScroll1");
    vscroll1_->setSingleStep(row_height);
    vscroll1_->setPageStep(list_height);

    for (int k = 1; k < lap_column_count; ++k) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString("FilterCombo_%1").arg(k));
        const ComboPlace& place = combo_places[static_cast<std::size_t>(k)];
        combo->setGeometry(dialog_rect(place.left, place.top, place.width, combo_height));
        combo->setStyleSheet(list_style);
        if (k == 1) {
            QFont small("Small Fonts");
            small.setPointSizeF(6.75);
            combo->setFont(small);
            combo->hide();  // its selection stays on the head item, so it never filters
        } else {
            combo->setFont(bold_italic_arial());
        }
        filter_combo_[static_cast<std::size_t>(k)] = combo;
    }

    label1_ = new QLabel(this);
    label1_->setObjectName("Label1_1");
    label1_->setGeometry(dialog_rect(360, 540, 1035, 255));
    label1_->setFont(bold_italic_arial());
    // Its events reach eventFilter, where a left-button release sorts the list by lap time.
    label1_->installEventFilter(this);

    command5_ = make_button(this, "Command5", dialog_rect(command5_left, 540, 255, 255));
    command5_->setText("C");
    command5_->setStyleSheet(clear_button_style);
    left_out_label_ = new QLabel(this);
    left_out_label_->setObjectName("LBL_left_out");
    left_out_label_->setGeometry(dialog_rect(360, 7080, 6480, 255));
    left_out_label_->setStyleSheet("color: rgb(187,187,255);");
    load_lap_ = make_button(this, "BTN_LoadLap", dialog_rect(7080, 7020, 495, 495));
    load_lap_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    erase_lap_ = make_button(this, "EraseLap", dialog_rect(7680, 7020, 495, 495));
    erase_lap_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    exit_ = make_button(this, "BTN_Exit", dialog_rect(8280, 60, 315, 315));
    exit_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));

    // Lowered in this order, Image1 ends up below Shape2, and both lie below the list and the
    // controls.
    shape2->lower();
    image1_->lower();

    // The window has no frame of a window manager's: without an edge of its own the black window
    // melts into the black graph panels behind it.
    auto* edge = new QFrame(this);
    edge->setObjectName("WindowEdge");
    edge->setGeometry(rect());
    edge->setStyleSheet(QString("QFrame#WindowEdge { border: %1px solid rgb(187,187,255); background: transparent; }")
                            .arg(window_edge_pixels));
    edge->setAttribute(Qt::WA_TransparentForMouseEvents);
    edge->raise();
}

void LapBrowser::connect_controls()
{
    // list_click reads the latest y stored here, not a position from the click itself.
    connect(laplist_, &Canvas::mouse_moved, this, [this](int, double, double y) { last_mouse_y_ = y; });
    connect(laplist_, &Canvas::clicked, this, &LapBrowser::list_click);
    connect(vscroll1_, &QScrollBar::valueChanged, this, [this] { draw_lap_list(); });
    for (int k = 1; k < lap_column_count; ++k)
        connect(filter_combo_[static_cast<std::size_t>(k)], &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_filters_)
                draw_lap_list();
        });
    connect(command5_, &QToolButton::clicked, this, &LapBrowser::clear_filters);
    // The load button closes the window after loading. A double-click in the list, handled in
    // eventFilter, loads without closing.
    connect(load_lap_, &QToolButton::clicked, this, [this] {
        load_selected_lap();
        close_browser();
    });
    connect(erase_lap_, &QToolButton::clicked, this, &LapBrowser::delete_selected_lap);
    connect(exit_, &QToolButton::clicked, this, &LapBrowser::close_browser);
}

void LapBrowser::show_modally()
{
    load_window();
    exec();
}

void LapBrowser::load_window()
{
    image1_->setGeometry(rect());
    laplist_->set_back_colour(list_back);
    label1_->setStyleSheet("color: rgb(187,187,255);");
    context_.feedback.set_busy_pointer(true);

    load_lap_->setToolTip(to_qstring(translate("load lap")));
    erase_lap_->setToolTip(to_qstring(translate("delete")));
    label1_->setText(to_qstring(translate("Time")));
    vscroll1_->setGeometry(dialog_rect(scroll_left, 0, scroll_width, list_height));

    std::error_code error;
    // The error-code form keeps a folder that can't be created from throwing here.
    std::filesystem::create_directories(laps_folder(), error);

    // The scan starts from a fresh table, with the combos holding only their head items. Each time
    // the scan calls back, the partial list is redrawn and pending events are pumped.
    table_ = LapTable();
    fill_filter_combos();
    context_.feedback.pump_messages();
    const std::vector<LeftOutLap> left_out = table_.scan_lap_folder(laps_folder(), headers_, context_.translator,
                                                                    [this] {
        draw_lap_list();
        context_.feedback.pump_messages();
    });
    report_left_out(left_out);
    // Stable sorts: by circuit, and within a circuit by lap time.
    table_.sort_laps(lap_time_column, false);
    table_.sort_laps(circuit_column, false);
    // Refilled now that the table holds the scanned rows. This also sets every combo back to its
    // head item.
    fill_filter_combos();
    // The current track's translated display name selects its circuit when some row has that
    // circuit. Otherwise the circuit combo stays on its head and every circuit shows.
    select_circuit_filter(translate(track_display_name(context_.store.current_track)));
    draw_lap_list();
    context_.feedback.set_busy_pointer(false);
}

void LapBrowser::report_left_out(const std::vector<LeftOutLap>& left_out)
{
    for (const LeftOutLap& lap : left_out)
        context_.log.debug_log("Lap list: left out " + lap.path.string() + ": " + lap.reason);
    const std::size_t count = left_out.size();
    // One left-out file gives "Not listed: 1 lap file", three give "… 3 lap files", and none
    // leaves the label empty.
    left_out_label_->setText(count == 0 ? QString()
                                        : QString("Not listed: %1 lap file%2 (the debug log names them)")
                                              .arg(count)
                                              .arg(count == 1 ? "" : "s"));
}

void LapBrowser::fill_filter_combos()
{
    // Clearing and refilling a combo fires its index signal; the flag stops each signal from
    // redrawing with half-filled lists.
    filling_filters_ = true;
    for (int k = 1; k < lap_column_count; ++k) {
        const auto index = static_cast<std::size_t>(k);
        std::vector<std::string>& items = filter_items_[index];
        // Item 0 is the head, which row_passes_filters treats as no filter. The hidden combo 1
        // gets "1" in place of a bracketed head.
        items = {k == 1 ? std::string("1") : "(" + translate(combo_heads[index]) + ")"};
        // Distinct values, in order of first appearance in the table. filter_items_ mirrors the
        // combo's entries one for one, so an index picks out the full value.
        for (int r = 1; r <= table_.lap_count(); ++r) {
            const std::string value = filter_text(table_.row(r), k);
            if (std::find(items.begin(), items.end(), value) == items.end())
                items.push_back(value);
        }
        QComboBox* combo = filter_combo_[index];
        combo->clear();
        for (const std::string& item : items)
            combo->addItem(to_qstring(item));
        combo->setCurrentIndex(0);
    }
    filling_filters_ = false;
    place_filter_combos();
}

void LapBrowser::place_filter_combos()
{
    // The shown combos are as wide as their longest entries, in their order and with their gaps,
    // the "C" button after them; a row that would pass the list's right edge is narrowed to it.
    constexpr std::size_t first = 2;
    const auto pixels = [](int twips) { return twips / twips_per_pixel; };
    const auto gap_before = [&](std::size_t k) {
        const ComboPlace& before = combo_places[k - 1];
        return k == first ? 0 : pixels(combo_places[k].left - before.left - before.width);
    };
    // Between neighbouring places every gap is 165 twips, except 225 before combo 5, and c_gap is
    // the 165 twips before the C button. room starts from the 6915 twips between combo 2's left
    // and the list's right edge, in pixels, less c_gap and the button; the loop below takes off
    // the three gaps.
    const int c_gap = pixels(command5_left - combo_places.back().left - combo_places.back().width);
    int room = pixels(list_left + list_width - combo_places[first].left) - c_gap - command5_->width();
    int wanted = 0;
    for (std::size_t k = first; k < lap_column_count; ++k) {
        filter_combo_[k]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        wanted += filter_combo_[k]->sizeHint().width();
        room -= gap_before(k);
    }
    // Combos only shrink, all by the same factor. Wanting 600 pixels against a room of 450 gives
    // 0.75 each, while wanting no more than the room keeps the natural widths. max(wanted, 1)
    // guards the division.
    const double scale = std::min(1.0, double(room) / std::max(wanted, 1));
    int x = pixels(combo_places[first].left);
    for (std::size_t k = first; k < lap_column_count; ++k) {
        QComboBox* combo = filter_combo_[k];
        x += gap_before(k);
        // Widths are truncated, so the row can end a few pixels short of room. Each combo starts
        // where the previous one's set width ends.
        combo->setGeometry(x, combo->y(), static_cast<int>(combo->sizeHint().width() * scale), combo->height());
        x += combo->width();
    }
    // The C button follows the last combo at the gap its twip place had.
    command5_->move(x + c_gap, command5_->y());
}

void LapBrowser::select_circuit_filter(const std::string& text)
{
    // Guarded so that setting the index doesn't redraw; load_window draws right after this call.
    filling_filters_ = true;
    const std::vector<std::string>& items = filter_items_[circuit_column];
    // Searches from the last item down to 1, so the head item is never matched. With no match, the
    // selection is left as it was.
    for (std::size_t i = items.size(); i-- > 1;)
        if (items[i] == text) {
            filter_combo_[circuit_column]->setCurrentIndex(static_cast<int>(i));
            break;
        }
    filling_filters_ = false;
}

// A row passes only when every combo is either on its head or on exactly the row's value.
bool LapBrowser::row_passes_filters(const LapRow& row) const
{
    for (int k = 1; k < lap_column_count; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const int selected = filter_combo_[index]->currentIndex();
        // The whole value, not the shown cut: an entry longer than its column still selects its rows.
        if (selected > 0 && filter_text(row, k) != filter_items_[index][static_cast<std::size_t>(selected)])
            return false;
    }
    return true;
}

void LapBrowser::draw_lap_list()
{
    laplist_->clear();
    laplist_->set_font_bold(false);
    const int offset = vscroll1_->value();
    const double inner_height = laplist_->scale_height();
    int shown = 0;
    for (int i = 1; i <= table_.lap_count(); ++i) {
        const LapRow& row = table_.row(i);
        const bool selected = i == selected_row_;
        laplist_->set_fore_colour(selected ? selected_text : list_text);
        // Every table row gets its centre written on each draw, shown or not. Rows the filters
        // hide get filtered_out, so no centre from an earlier draw remains.
        int& centre = row_centres_[static_cast<std::size_t>(i)];
        centre = filtered_out;
        if (!row_passes_filters(row))
            continue;
        ++shown;
        // y counts in twips among the shown rows only and moves up by the scroll value. A row is
        // painted when its top lies between half a row above the list and the list's bottom. Its
        // centre is kept even when the row is not painted.
        const int y = (shown - 1) * row_height - offset;
        centre = y + row_height / 2;
        if (y < -row_height / 2 || y > inner_height)
            continue;
        if (selected)
            laplist_->filled_box(10, y, scroll_left - 10, y + row_height, selected_back);
        // The number is the row's place among the shown rows, not its table index, right-aligned
        // at number_right using its measured width.
        const std::string number = std::to_string(shown);
        laplist_->set_current_position(number_right - laplist_->text_width(number), y);
        laplist_->print(number);
        for (int k = 1; k < lap_column_count; ++k) {
            laplist_->set_current_position(column_x[static_cast<std::size_t>(k)], y);
            laplist_->print(shown_text(row, k));
        }
    }
    // The scroll range leaves one spare row below the last. When everything fits, room is 0 or
    // less and the maximum becomes 1.
    const int room = (shown + 1) * row_height - static_cast<int>(inner_height);
    vscroll1_->setMaximum(room > 0 ? room : 1);
    laplist_->update();
    context_.feedback.pump_messages();
}

bool LapBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // The cast to QMouseEvent runs only after the type test has found a mouse event, because &&
    // short-circuits.
    const bool left_button = (event->type() == QEvent::MouseButtonDblClick ||
                              event->type() == QEvent::MouseButtonRelease) &&
                             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == laplist_ && event->type() == QEvent::MouseButtonDblClick && left_button) {
        // The double-click loads the row already selected and doesn't close the window. The flag
        // makes list_click skip its next call.
        double_clicked_ = true;
        load_selected_lap();
        return true;
    }
    if (watched == laplist_ && event->type() == QEvent::Wheel) {
        // The wheel over the list scrolls it as over its scroll bar.
        QCoreApplication::sendEvent(vscroll1_, event);
        return true;
    }
    if (watched == label1_ && event->type() == QEvent::MouseButtonRelease && left_button) {
        table_.sort_laps(lap_time_column, true);
        draw_lap_list();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LapBrowser::list_click()
{
    if (double_clicked_) {
        double_clicked_ = false;
        return;
    }
    // No selection changes while a lap loads; loading pumps messages, so clicks can arrive
    // meanwhile.
    if (context_.store.busy)
        return;
    // The nearest centre strictly within click_reach wins, and ties go to the earlier row: centres
    // at 150 and 450 with the mouse at 300 select the first. With no row in reach, the selection
    // stays as it was.
    int nearest = 0;
    double nearest_distance = click_reach;
    for (int i = 1; i <= table_.lap_count(); ++i) {
        const double distance = std::abs(row_centres_[static_cast<std::size_t>(i)] - last_mouse_y_);
        if (distance < nearest_distance) {
            nearest = i;
            nearest_distance = distance;
        }
    }
    if (nearest == 0)
        return;
    selected_row_ = nearest;
    draw_lap_list();
}

void LapBrowser::clear_filters()
{
    // Each index change redraws through its signal. The final draw covers combos already on their
    // heads, which emit no change.
    for (int k = 1; k < lap_column_count; ++k)
        filter_combo_[static_cast<std::size_t>(k)]->setCurrentIndex(0);
    draw_lap_list();
}

void LapBrowser::load_selected_lap()
{
    TelemetryStore& store = context_.store;
    // The busy check also refuses a second load started from a message pumped during this one.
    if (store.busy || !has_selection())
        return;
    BusyFlag busy(store.busy);
    LoadFeedback& feedback = context_.feedback;
    const std::string path = table_.row(selected_row_)[path_column];

    feedback.show_progress(true);
    feedback.progress_box().clear();
    feedback.set_progress_caption(translate("Loading Lap..."));
    feedback.pump_messages();
    // The path is saved as the last lap before loading, so it is saved whatever the load's
    // outcome.
    context_.settings.save_path("Filepaths", "LAST_LAP", path);
    feedback.set_busy_pointer(true);

    const std::optional<int> lap = load_lap_file(context_, path);
    feedback.set_progress_caption(translate("Calculating..."));
    // A refused file leaves no new lap: the delta times then cover every lap.
    look_up_reference_lap(context_, lap.value_or(0));

    emit redraw_all_data_requested();
    context_.panels.refresh_timing_window(true);
    feedback.show_progress(false);
    feedback.set_busy_pointer(false);
    feedback.pump_messages();
    // The selection is dropped after the load, and the list is redrawn without it.
    selected_row_ = 0;
    draw_lap_list();
}

void LapBrowser::delete_selected_lap()
{
    if (!has_selection())
        return;
    const LapRow& row = table_.row(selected_row_);
    // The question names the lap by time, circuit and driver, with "\r\n" line breaks for the
    // message box.
    const std::string question = row[lap_time_column] + " - " + row[circuit_column] + " - " + row[driver_column] +
                                 "\r\n\r\n" + translate("delete") + " ?";
    if (!boxes_.show_message(question, "Q"))
        return;
    const std::filesystem::path path = row[path_column];
    // A failure is shown as an error. Whether the row stays is then decided by whether the file is
    // still there.
    if (const std::optional<std::string> failure = delete_lap_file(path))
        boxes_.show_message(*failure, "E");
    // A row stays only while its file is there.
    std::error_code error;
    // When existence can't be checked, error is set and the row stays.
    if (!std::filesystem::exists(path, error) && !error) {
        table_.remove_row(selected_row_);
        draw_lap_list();
    }
}

std::optional<std::string> LapBrowser::delete_lap_file(const std::filesystem::path& path)
{
    // Returns the message to show, or nothing when the file was removed.
    const std::string named = "The lap file\r\n" + shown_path(path) + "\r\n";
    // Only a file the scan listed, directly inside the Laps folder, is ever removed.
    if (path.parent_path() != laps_folder() || !is_lap_file_name(path))
        return named + "is not in the lap library and was not deleted.";
    headers_.forget(path);
    std::error_code error;
    // remove returns false without an error when there was nothing to remove, which is the "no
    // longer exists" case.
    if (std::filesystem::remove(path, error))
        return std::nullopt;
    if (error)
        return named + "could not be deleted:\r\n" + error.message();
    return named + "no longer exists.";
}

void LapBrowser::close_browser()
{
    // done ends the exec in show_modally, and the redraw request follows. After a load through the
    // load button, the main window is asked to redraw twice.
    done(QDialog::Accepted);
    emit redraw_all_data_requested();
}

std::string LapBrowser::translate(const std::string& text)
{
    return context_.translator.translate(text);
}

}  // namespace lapscope
