/*
 * Builds and fills the modal lap information window for the store's current lap, and lays out its
 * driving-aid icons. The constructor builds every label and frame at zero width and translates the
 * captions. show_lap_info then reads items from the lap's and its outing's descriptions and sizes
 * the window to those texts. It runs the off-track check if the lap has no verdict yet and picks
 * the verdict whose fill paints the frames. place_aid_icons depends on figure_left_, which
 * fit_to_texts sets. Messages are pumped between steps so the window keeps updating during the
 * check and during a ranking submission. Layout constants are twips and are converted to pixels.
 */
#include "lapscope/laps/lap_info.h"

#include <algorithm>
#include <string_view>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "lapscope/data/checks/offtrack_check.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/pump.h"
#include "lapscope/data/ranking/ranking_eligibility.h"
#include "lapscope/data/ranking/ranking_page.h"
#include "lapscope/data/setup_view/setup_view.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/lap_time_text.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/data/track_map/track_map.h"
#include "lapscope/laps/ranking_submission.h"
#include "lapscope/laps/upload_status_line.h"
#include "lapscope/platform/button_pictures.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

// One aid: the three-letter code looked for in the AIDS text, and the tool tip of its icon.
struct DrivingAid {
    std::string_view code;
    const char* tool_tip;
};

// clang-format off
constexpr std::array<DrivingAid, 18> driving_aids{{
    {"ab1", "Anti Lock Brakes Low"},   {"ab2", "Anti Lock Brakes High"},   {"sh1", "Shifting Help On"},
    {"bp1", "Brake Point Assist Low"}, {"bp2", "Brake Point Assist High"}, {"cl1", "Clutch Assist"},
    {"in1", "Damage/Failures Off"},    {"op1", "Opposite Lock Low"},       {"op2", "Opposite Lock High"},
    {"sc1", "Stability Control Low"},  {"sc2", "Stability Control High"},  {"sp1", "Spin Recovery Low"},
    {"sp2", "Spin Recovery High"},     {"st1", "Steering Assist Low"},     {"st2", "Steering Assist High"},
    {"tc1", "Traction Control Low"},   {"tc2", "Traction Control High"},   {"tw1", "Tyre Wear Off"},
}};
// clang-format on

// Row captions by heading index, and the heading of each row from top to bottom.
constexpr std::array<const char*, 10> captions{"Time",           "Vehicle",          "Driver",          "Date",
                                               "Intermediate 1", "Intermediate 2",   "Air temperature", "Rain",
                                               "Difficulty",     "Track temperature"};
// Row r shows caption heading_of_row[r]. Row 1, for example, uses heading 2 "Driver" beside
// driver_, and row 9 uses heading 8 "Difficulty" beside aids_.
constexpr std::array<int, 10> heading_of_row{0, 2, 1, 3, 4, 5, 6, 9, 7, 8};

// Layout in twips; the widths of the two columns follow their texts.
constexpr int margin = 120;
constexpr int column_gap = 120;
constexpr int first_row_top = 240;
constexpr int row_step = 300;
constexpr int row_height = 285;
constexpr int aid_icon_size = 360;
constexpr int aid_frame_rise = 30;
constexpr int aid_frame_height = 420;
constexpr int aid_frame_no_icons_width = 600;  // right edge beyond x0 before any icon
constexpr int aid_frame_margin = 20;
// Room for all 18 aid icons side by side and the frame round them.
constexpr int aid_row_width = 18 * aid_icon_size + 2 * aid_frame_margin;
// Point size of the codes drawn inside the aid icons.
constexpr double aid_code_points = 6.5;
constexpr int verdict_top = 3480;
constexpr int flag_size = 420;
// The status line keeps clear of the flag above it and of the window's frame below it.
constexpr int status_top = 3990;
constexpr int button_frame_top = 4410;
constexpr int button_top = 200;
constexpr int button_size = 495;
constexpr int button_step = 600;
constexpr int window_height = 5310;
// Pixels a label needs beside its text's advance so that nothing of the last letter is cut.
constexpr int text_slack = 4;

// Captions and figures read on all three verdict fills.
constexpr Colour caption_colour = 0xFFBBBB;  // RGB(187,187,255)
constexpr Colour figure_colour = 0xE0E0E0;   // RGB(224,224,224)
constexpr Colour aid_icon_edge = 0xFF8888;   // RGB(136,136,255)

// The verdict colours.
constexpr Colour failed_fill = 0x00005A;       // RGB(90,0,0)
constexpr Colour failed_text = 0x0000FF;       // RGB(255,0,0)
constexpr Colour passed_fill = 0x5A0000;       // RGB(0,0,90)
constexpr Colour passed_text = 0x00FF00;       // RGB(0,255,0)
constexpr Colour reference_fill = 0x323232;    // RGB(50,50,50)
constexpr Colour reference_text = 0x646464;    // RGB(100,100,100)
constexpr Colour out_of_date_text = 0x0000FF;  // RGB(255,0,0)
constexpr Colour green_flag_paint = 0x00C000;
constexpr Colour red_flag_paint = 0x0000C0;
constexpr Colour yellow_flag_paint = 0x00C0C0;

// "°C" in the code page (octal, so the C is not read as a hex digit).
constexpr char degrees_celsius[] = "\260C";

// Rounds to the nearest pixel, so a twips value converted to pixels and back can differ from the
// start value.
int to_pixels(int twips)
{
    return qRound(static_cast<double>(twips) / twips_per_pixel);
}

QRect from_twips(int left, int top, int width, int height)
{
    return {to_pixels(left), to_pixels(top), to_pixels(width), to_pixels(height)};
}

QString colour_name(Colour colour)
{
    return to_qcolor(colour).name();
}

// Fragment prepended to other rules in the icon style sheets, so it ends with a semicolon.
QString text_style(Colour colour)
{
    return "color: " + colour_name(colour) + ";";
}

}  // namespace

// The lowered copy makes the code search case-insensitive. `none` is decided from the raw text
// alone, so a text that contains no known code but is not "[none]" still gets a frame.
AidIconLayout lay_out_aid_icons(const std::string& aids, int x0, int icon_width)
{
    AidIconLayout layout;
    const std::string lowered = lower_case(aids);
    int x = x0;
    // Right edge used when no code is found; the frame is then 600 + 2 × 20 = 640 twips wide.
    int right = x0 + aid_frame_no_icons_width;
    // Walking down from 17 puts higher-indexed aids further left. For "TC1,AB2", tc1 (15) sits at
    // x0 and ab2 (1) at x0 + 360.
    for (int index = 17; index >= 0; --index) {
        if (lowered.find(driving_aids[static_cast<std::size_t>(index)].code) == std::string::npos)
            continue;
        layout.icons.emplace_back(index, x);
        right = x + icon_width;
        x += icon_width;
    }
    layout.none = aids.empty() || lowered == "[none]";
    layout.frame_left = x0 - aid_frame_margin;
    // In the "TC1,AB2" example, right = x0 + 720, so the frame spans x0 − 20 with width 720 + 40 =
    // 760.
    layout.frame_width = right - x0 + 2 * aid_frame_margin;
    return layout;
}

// The window must be built before the tool tips and captions can be set, and show_lap_info runs
// last, so the window is filled as soon as it is built.
LapInfo::LapInfo(LapWindowServices services, QWidget* owner)
    : QDialog(owner)
    , services_(std::move(services))
    , boxes_(services_.context.translator)
{
    setObjectName("LapInfo");
    setModal(true);
    build_window();

    Translator& translator = services_.context.translator;
    export_to_ranking_->setToolTip(to_qstring(translator.translate("submit lap to world rankings")));
    // This button has no member, so it is found by the object name build_window gave it.
    findChild<QPushButton*>("BTN_ranking_home")->setToolTip(to_qstring(translator.translate("view world rankings")));
    for (std::size_t i = 0; i < headings_.size(); ++i)
        headings_[i]->setText(to_qstring(translator.translate(captions[i])));
    show_lap_info();
}

// A width of 0 is the default. fit_to_texts sets the real widths once the texts are known.
QLabel* LapInfo::add_label(const QString& name, int top_twips, int height_twips, int width_twips)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(0, to_pixels(top_twips), to_pixels(width_twips), to_pixels(height_twips));
    return label;
}

// Every label starts at x = 0 and zero width; only the tops are final here.
void LapInfo::build_window()
{
    background_box_ = new QFrame(this);
    background_box_->setObjectName("BackgroundBox");

    // The three arrays run in row order, so figures[r] pairs with figure_names[r] and
    // heading_of_row[r].
    const std::array<QLabel**, 10> figures{&lap_time_, &driver_,          &vehicle_,           &date_, &sector1_,
                                           &sector2_,  &air_temperature_, &track_temperature_, &rain_, &aids_};
    const std::array<const char*, 10> figure_names{"trackname", "playername", "teamname",  "DescLabel", "Sect1",
                                                   "Sect2",     "ambtemp",    "tracktemp", "LBLRain",   "LBLaids"};
    for (std::size_t row = 0; row < figures.size(); ++row) {
        const int top = first_row_top + static_cast<int>(row) * row_step;
        const int heading = heading_of_row[row];
        QLabel* caption = add_label(QString("headings_%1").arg(heading), top, row_height);
        caption->setStyleSheet(text_style(caption_colour));
        headings_[static_cast<std::size_t>(heading)] = caption;
        *figures[row] = add_label(figure_names[row], top, row_height);
        (*figures[row])->setStyleSheet(text_style(figure_colour));
        figures_[row] = *figures[row];
    }

    // aids_ is row 9, so its top is 240 + 9 × 300 = 2940 twips, read back from pixels.
    const int aids_top = aids_->y() * twips_per_pixel;
    aid_frame_ = new QFrame(this);
    aid_frame_->setObjectName("Shape1");
    aid_frame_->setStyleSheet(QString("QFrame#Shape1 { border: 1px solid %1; }").arg(colour_name(caption_colour)));
    // Zero width until place_aid_icons sizes it around the icons that are shown.
    aid_frame_->setGeometry(0, to_pixels(aids_top - aid_frame_rise), 0, to_pixels(aid_frame_height));
    QFont code_font = font();
    code_font.setPointSizeF(aid_code_points);
    code_font.setBold(true);
    for (std::size_t i = 0; i < aid_icons_.size(); ++i) {
        QLabel* icon = add_label(QString("image_aids_%1").arg(i), aids_top, aid_icon_size, aid_icon_size);
        // Each code is exactly three characters, shown upper case, e.g. "AB1".
        icon->setText(QString::fromLatin1(driving_aids[i].code.data(), 3).toUpper());
        icon->setFont(code_font);
        icon->setAlignment(Qt::AlignCenter);
        // Scoped to the icon itself: a bare rule would also colour the icon's tool tip.
        icon->setStyleSheet(QString("#%1 { %2 border: 1px solid %3; }")
                                .arg(icon->objectName(), text_style(figure_colour), colour_name(aid_icon_edge)));
        icon->hide();
        aid_icons_[i] = icon;
    }

    // The flags share the verdict row's top, start hidden, and are shown one at a time by
    // set_verdict.
    const auto add_flag = [this](const char* name, Colour paint) {
        QLabel* flag = add_label(name, verdict_top, flag_size, flag_size);
        flag->setStyleSheet(QString("background-color: %1;").arg(colour_name(paint)));
        flag->hide();
        return flag;
    };
    green_flag_ = add_flag("greenflag", green_flag_paint);
    red_flag_ = add_flag("redflag", red_flag_paint);
    yellow_flag_ = add_flag("yellowflag", yellow_flag_paint);
    // Placed 60 twips below the flags' top.
    verdict_ = add_label("validcode", verdict_top + 60, row_height);
    upload_status_ = add_label("LBL_Upload_Status", status_top, row_height);
    upload_status_->setStyleSheet(text_style(figure_colour));

    button_frame_ = new QFrame(this);
    button_frame_->setObjectName("ButtonFrame");
    const auto add_button = [this](const char* name, int left) {
        auto* button = new QPushButton(button_frame_);
        button->setObjectName(name);
        button->setGeometry(from_twips(left, button_top, button_size, button_size));
        // The icon is 6 pixels smaller than the button so it stays inside the button's edge.
        button->setIconSize(button->size() - QSize(6, 6));
        button->setStyleSheet(picture_button_style());
        return button;
    };
    export_to_ranking_ = add_button("BTN_export_to_ranking", margin);
    export_to_ranking_->setIcon(button_picture(ButtonPicture::submit_lap, export_to_ranking_->width()));
    QPushButton* ranking_home = add_button("BTN_ranking_home", margin + button_step);
    ranking_home->setIcon(button_picture(ButtonPicture::world_ranking, ranking_home->width()));
    // Left edge 0 for now; fit_to_texts moves it to the window's right margin.
    exit_ = add_button("BTN_Exit", 0);
    exit_->setIcon(button_picture(ButtonPicture::exit, exit_->width()));

    connect(export_to_ranking_, &QPushButton::clicked, this, [this] { submit_to_ranking(); });
    connect(ranking_home, &QPushButton::clicked, this, [this] { open_ranking_page(services_.context); });
    // Closes the dialog as accepted, then pumps messages.
    connect(exit_, &QPushButton::clicked, this, [this] {
        done(QDialog::Accepted);
        services_.context.feedback.pump_messages();
    });
}

// Must run after the figures get their texts, since each width comes from the label's current
// text.
void LapInfo::fit_to_texts()
{
    const auto text_width = [](const QLabel* label) {
        return label->fontMetrics().horizontalAdvance(label->text()) + text_slack;
    };
    int heading_width = 0;
    for (const QLabel* heading : headings_)
        heading_width = std::max(heading_width, text_width(heading));
    // The aids row's stored text gives way to its icons, whose room is counted instead.
    int figure_width = to_pixels(aid_row_width);
    // The figure column is never narrower than a full row of aid icons: 18 × 360 + 40 = 6520
    // twips.
    for (const QLabel* figure : figures_)
        if (figure != aids_)
            figure_width = std::max(figure_width, text_width(figure));

    const int left = to_pixels(margin);
    // The figure column starts after the margin, the widest caption and the gap.
    figure_left_ = left + heading_width + to_pixels(column_gap);
    // The same margin is kept on the right of the figure column.
    const int width = figure_left_ + figure_width + left;
    setFixedSize(width, to_pixels(window_height));
    for (std::size_t row = 0; row < figures_.size(); ++row) {
        QLabel* heading = headings_[static_cast<std::size_t>(heading_of_row[row])];
        heading->setGeometry(left, heading->y(), heading_width, heading->height());
        figures_[row]->setGeometry(figure_left_, figures_[row]->y(), figure_width, figures_[row]->height());
    }
    // Only x changes; the flags keep the verdict row's top.
    for (QLabel* flag : {green_flag_, red_flag_, yellow_flag_})
        flag->move(left, flag->y());
    verdict_->setGeometry(figure_left_, verdict_->y(), figure_width, verdict_->height());
    upload_status_->setGeometry(left, upload_status_->y(), width - 2 * left, upload_status_->height());
    background_box_->setGeometry(0, 0, width, to_pixels(button_frame_top));
    button_frame_->setGeometry(0, to_pixels(button_frame_top), width, to_pixels(window_height - button_frame_top));
    // Right-aligned against the right margin, since its final x depends on the window width found
    // here.
    exit_->move(width - left - exit_->width(), exit_->y());
}

// Every item is read from the store afresh, so calling this again reflects the current lap.
void LapInfo::show_lap_info()
{
    DataContext& context = services_.context;
    TelemetryStore& store = context.store;
    Pump& pump = context.feedback;
    upload_status_->hide();

    // A lap that is not in the store shows empty figures and fails every gate.
    const int lap = store.current_lap;
    // The lap must be in range and be a lap block before its index and its parent are used.
    const bool lap_exists = lap > 0 && lap <= store.block_count && store.block_type[lap] == block_lap;
    const std::string no_text;
    // no_text lives to the end of the method, so both references stay valid when the lap does not
    // exist.
    const std::string& lap_text = lap_exists ? store.block_desc[lap] : no_text;
    const std::string& outing_text = lap_exists ? store.block_desc[store.block_parent[lap]] : no_text;
    const auto lap_value = [&](std::string_view key) { return get_field_value(lap_text, key); };
    const auto outing_value = [&](std::string_view key) { return get_field_value(outing_text, key); };

    const std::string vehicle = outing_value("VEH");
    const std::string version = outing_value("VERSION");
    lap_time_->setText(to_qstring(lap_value("LAPTIME")));
    driver_->setText(to_qstring(outing_value("DRIVER")));
    // The vehicle name goes through the translator and is preceded by one blank.
    vehicle_->setText(to_qstring(" " + context.translator.translate(vehicle)));
    // The formatted date is followed by the VERSION item in parentheses after "v".
    date_->setText(to_qstring(format_lap_date(outing_value("DATE")) + "   (v" + version + ")"));
    sector1_->setText(to_qstring(lap_value("SECTOR1")));
    sector2_->setText(to_qstring(lap_value("SECTOR2")));
    const std::string aids = lap_value("AIDS");
    aids_->setText(to_qstring(aids));
    air_temperature_->setText(to_qstring(lap_value("AIR_TEMP") + degrees_celsius));
    track_temperature_->setText(to_qstring(lap_value("TRK_TEMP") + degrees_celsius));
    rain_->setText(to_qstring(lap_value("RAIN") + " / " + lap_value("TRK_WET") + "%"));

    // Runs before place_aid_icons, which positions the icons from figure_left_.
    fit_to_texts();
    // The outline colour is the lap block's second extra value, and 0 when there is no lap.
    outline_colour_ = lap_exists ? static_cast<Colour>(store.block_extra[lap][1]) : 0;

    // The check runs only when the lap has no OFFTRACK item yet, so a lap that has already been
    // checked is not checked again.
    if (lap_value("OFFTRACK").empty() && lap_exists) {
        verdict_->setText(to_qstring(context.translator.translate("Checking lap...")));
        // Pumping here lets "Checking lap..." be drawn before the check starts.
        pump.pump_messages();
        update_offtrack_flag(context, services_.track_map, lap);
    }
    pump.pump_messages();
    // The check has appended its verdict to the lap's text.
    const RankingEligibility eligibility = ranking_eligibility(lap_text, outing_text,
                                                               services_.track_map.track_file_valid());
    // A lap that does not exist always reaches the failed branch, since its texts are empty.
    if (eligibility.check_passed)
        set_verdict(passed_fill, passed_text, green_flag_, context.translator.translate("Checking passed."));
    else
        set_verdict(failed_fill, failed_text, red_flag_, context.translator.translate("Checking failed."));
    // The reference lap overrides passed or failed: grey colours, no flag and no text.
    if (lap_exists && store.reference_lap == lap)
        set_verdict(reference_fill, reference_text, nullptr, "");
    // Painted after the verdict is final, since both frames use the verdict fill.
    paint_frames();
    place_aid_icons(aids);
    pump.pump_messages();

    // Out of date changes only the verdict's text and colour; the fill chosen above stays.
    if (eligibility.out_of_date) {
        verdict_->setText("Lap out of date");
        verdict_text_colour_ = out_of_date_text;
        verdict_->setStyleSheet(text_style(verdict_text_colour_));
    }
    // The submit button is shown only for a lap that may be submitted.
    export_to_ranking_->setVisible(eligibility.may_submit);
    pump.pump_messages();
}

void LapInfo::set_verdict(Colour fill, Colour text_colour, QLabel* flag, const std::string& text)
{
    verdict_fill_ = fill;
    verdict_text_colour_ = text_colour;
    // Shows only the given flag; nullptr hides all three.
    for (QLabel* shown : {green_flag_, red_flag_, yellow_flag_})
        shown->setVisible(shown == flag);
    verdict_->setText(to_qstring(text));
    verdict_->setStyleSheet(text_style(text_colour));
}

// Outline colour for the 4-pixel border, verdict fill for both backgrounds.
void LapInfo::paint_frames()
{
    background_box_->setStyleSheet(QString("QFrame#BackgroundBox { border: 4px solid %1; background-color: %2; }")
                                       .arg(colour_name(outline_colour_), colour_name(verdict_fill_)));
    button_frame_
        ->setStyleSheet(QString("QFrame#ButtonFrame { background-color: %1; }").arg(colour_name(verdict_fill_)));
}

void LapInfo::place_aid_icons(const std::string& aids)
{
    // Converts back to twips because lay_out_aid_icons works in twips.
    const int x0 = figure_left_ * twips_per_pixel;
    const AidIconLayout layout = lay_out_aid_icons(aids, x0, aid_icon_size);
    // Every icon is hidden first, so icons from an earlier call do not stay shown.
    for (QLabel* icon : aid_icons_)
        icon->hide();
    const int top = aids_->y();
    // Icons use the aids row's top; only their x comes from the layout.
    for (const auto& [index, left] : layout.icons) {
        QLabel* icon = aid_icons_[static_cast<std::size_t>(index)];
        icon->move(to_pixels(left), top);
        icon->setToolTip(driving_aids[static_cast<std::size_t>(index)].tool_tip);
        icon->show();
    }
    // With no aids, the row shows "-" in place of the icons; otherwise the text label gives way to
    // them.
    if (layout.none) {
        aids_->setText("-");
        aids_->show();
        aid_frame_->hide();
    } else {
        aids_->hide();
        // Only the left edge and width change; the top and height set in build_window stay.
        const QRect frame = aid_frame_->geometry();
        aid_frame_->setGeometry(to_pixels(layout.frame_left), frame.top(), to_pixels(layout.frame_width),
                                frame.height());
        aid_frame_->show();
    }
}

void LapInfo::submit_to_ranking()
{
    // The window's messages are pumped while the ranking answers: a second click must not
    // start a second submission meanwhile.
    export_to_ranking_->setEnabled(false);
    UploadStatusLine status(*upload_status_, services_.context.feedback);
    // Qualified with the namespace so it calls the free function, not this member.
    lapscope::submit_to_ranking(services_.context, boxes_, status, *export_to_ranking_);
    export_to_ranking_->setEnabled(true);
}

void LapInfo::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+S opens the setup of the current lap and stops the key there.
    if (event->key() == Qt::Key_S && event->modifiers().testFlag(Qt::ControlModifier)) {
        show_lap_setup(services_.context, services_.context.store.current_lap);
        return;
    }
    // Other keys keep QDialog's handling, such as Escape closing the window.
    QDialog::keyPressEvent(event);
}

}  // namespace lapscope
