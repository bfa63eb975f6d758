// Construction of the main window's controls with their created positions and colours.

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>

#include "lapscope/analysis/control_names.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/twip_geometry.h"
#include "lapscope/platform/button_pictures.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

// Colours of the window, as red, green, blue.
const Colour window_colour = rgb(68, 68, 136);
const Colour title_colour = rgb(102, 51, 51);
// The title's dark red reads only through its black shadow; the layout's description has none,
// so it takes a light tint of the same red.
const Colour layout_caption_colour = rgb(240, 180, 180);
const Colour layout_list_text = rgb(85, 102, 119);

// The scroll ranges of the timing table: fixed for the whole run.
constexpr int lap_scroll_max = 32000, lap_scroll_step = 200, lap_scroll_page = 5000;
constexpr int outing_scroll_max = 3000, outing_scroll_step = 100, outing_scroll_page = 500;

// Created positions in twips. The command buttons keep theirs; the placement on resize moves
// the others and keeps only the sizes it calls unchanged.
constexpr TwipRect browser_rect{480, 1200, 495, 495};
constexpr TwipRect ranking_rect{1200, 1200, 495, 495};
constexpr TwipRect help_rect{480, 1920, 495, 495};
constexpr TwipRect about_rect{1200, 1920, 495, 495};
constexpr TwipRect load_telemetry_rect{1200, 2640, 495, 495};
constexpr TwipRect small_button_rect{0, 180, 315, 315};  // exit, minimise, return: left computed
constexpr TwipRect button_frame_rect{0, 0, 7000, 855};
constexpr TwipRect timing_rect{945, 420, 5830, 1225};
constexpr TwipRect scroll_bar_rect{0, 0, 255, 255};  // height of lap_scroll, width of outing_scroll
constexpr TwipRect layout_list_rect{0, 0, 3000, 345};
constexpr TwipRect layoutflick_rect{0, 0, 345, 345};
constexpr TwipRect layout_label_rect{0, 0, 5830, 450};
constexpr TwipRect title_rect{0, 0, 5830, 600};
constexpr TwipRect progress_rect{100, 6000, 6800, 375};
constexpr TwipRect graph_panel_rect{0, 0, 3000, 1500};

QString style_colour(Colour colour)
{
    return to_qcolor(colour).name();
}

template <typename Widget>
Widget* make(QWidget* parent, const std::string& name, const TwipRect& rect)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromStdString(name));
    widget->setGeometry(pixel_rect(rect));
    return widget;
}

QToolButton* make_picture_button(QWidget* parent, const std::string& name, const TwipRect& rect, ButtonPicture picture)
{
    auto* button = make<QToolButton>(parent, name, rect);
    button->setIcon(button_picture(picture, button->width()));
    button->setIconSize(button->size() - QSize(6, 6));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(picture_button_style());
    return button;
}

QLabel* make_label(QWidget* parent, const std::string& name, const TwipRect& rect, Colour text_colour)
{
    auto* label = make<QLabel>(parent, name, rect);
    label->setStyleSheet("color: " + style_colour(text_colour) + "; background: transparent;");
    return label;
}

}  // namespace

void Home::create_controls()
{
    HomeControls& c = controls_;
    // Created first, so it lies below every other control.
    c.home_background = make<QLabel>(this, "homeBackground", {0, 0, 7000, 7000});
    c.home_background->setScaledContents(true);
    c.home_background->setPixmap(home_background_picture({1024, 768}));

    c.button_frame = make<QFrame>(this, "ButtonFrame", button_frame_rect);
    c.button_frame->hide();

    for (int i = 0; i < HomeControls::graph_panel_count; ++i) {
        c.graph1[i] = make<Canvas>(this, indexed_name("graph1", i), graph_panel_rect);
        c.graph1[i]->hide();
    }
    for (int i = 0; i < HomeControls::layout_picture_count; ++i) {
        c.image1[i] = make<QLabel>(this, indexed_name("Image1", i), graph_panel_rect);
        c.image1[i]->hide();
    }

    // The layout list, which nothing fills, is placed where the timing table and its scroll bar
    // cover it: created before them, it lies beneath.
    c.layout_list = make<QComboBox>(this, "LayoutList", layout_list_rect);
    c.layoutflick[0] = make_picture_button(this, indexed_name("layoutflick", 0), layoutflick_rect,
                                           ButtonPicture::previous);
    c.layoutflick[1] = make_picture_button(this, indexed_name("layoutflick", 1), layoutflick_rect, ButtonPicture::next);

    c.timing_window = make<Canvas>(this, "TimingWindow", timing_rect);
    c.timing_window->set_scale_mode(ScaleMode::twips);
    c.lap_scroll = make<QScrollBar>(this, "lap_scroll", scroll_bar_rect);
    c.lap_scroll->setOrientation(Qt::Horizontal);
    c.lap_scroll->setRange(0, lap_scroll_max);
    c.lap_scroll->setSingleStep(lap_scroll_step);
    c.lap_scroll->setPageStep(lap_scroll_page);
    c.outing_scroll = make<QScrollBar>(this, "outing_scroll", scroll_bar_rect);
    c.outing_scroll->setOrientation(Qt::Vertical);
    c.outing_scroll->setRange(0, outing_scroll_max);
    c.outing_scroll->setSingleStep(outing_scroll_step);
    c.outing_scroll->setPageStep(outing_scroll_page);

    c.layout_label = make_label(this, "LBL_Layout", layout_label_rect, layout_caption_colour);
    for (int i = 0; i < HomeControls::group_button_count; ++i) {
        c.group_back[i] = make<QLabel>(this, indexed_name("BTN_back", i), layoutflick_rect);
        c.group_back[i]->setScaledContents(true);
        c.group_back[i]->hide();
        c.group_label[i] = make<QLabel>(this, indexed_name("BTN_Label", i), layoutflick_rect);
        c.group_label[i]->setAlignment(Qt::AlignCenter);
        c.group_label[i]->hide();
    }

    // The shadow first, so the title lies on top of it.
    c.title_shadow = make_label(this, "LabelTitleShadow", title_rect, rgb(0, 0, 0));
    c.title = make_label(this, "LabelTitle", title_rect, title_colour);
    for (QLabel* label : {c.title_shadow, c.title}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }

    c.load_telemetry = make_picture_button(this, "BTN_LoadTelemetry", load_telemetry_rect,
                                           ButtonPicture::load_telemetry);
    c.load_telemetry->hide();
    c.browser = make_picture_button(this, "BTN_Browser", browser_rect, ButtonPicture::lap_browser);
    c.ranking_home = make_picture_button(this, "BTN_ranking_home", ranking_rect, ButtonPicture::world_ranking);
    c.help = make_picture_button(this, "BTN_Help", help_rect, ButtonPicture::help);
    c.about = make_picture_button(this, "BTN_About", about_rect, ButtonPicture::about);
    c.minimise = make_picture_button(this, "BTN_Minimise", small_button_rect, ButtonPicture::minimise);
    c.return_to_garage = make_picture_button(this, "BTN_Return", small_button_rect, ButtonPicture::return_to_garage);
    c.exit = make_picture_button(this, "BTN_Exit", small_button_rect, ButtonPicture::exit);

    // Last, so the progress display lies above everything it may cover.
    c.progress_box = make<Canvas>(this, "progressbox", progress_rect);
    c.progress_box->set_back_colour(rgb(0, 0, 0));
    c.progress_box->clear();
    c.progress_label = make_label(c.progress_box, "progressLabel", {}, rgb(255, 255, 255));
    auto* inside = new QHBoxLayout(c.progress_box);
    inside->setContentsMargins(8, 0, 8, 0);
    inside->addWidget(c.progress_label);

    // Present on the window and never used.
    c.current_view_label = make<QLabel>(this, "currentviewlabel", {});
    c.current_view_label->hide();
    c.list1 = make<QListWidget>(this, "List1", {});
    c.list1->hide();
}

void Home::set_colours()
{
    HomeControls& c = controls_;
    QPalette window_palette = palette();
    window_palette.setColor(QPalette::Window, to_qcolor(window_colour));
    setPalette(window_palette);
    setAutoFillBackground(true);
    c.button_frame->setStyleSheet("background: " + style_colour(window_colour) + ";");
    c.timing_window->set_back_colour(rgb(0, 0, 0));
    c.timing_window->set_fore_colour(rgb(0, 0, 0));
    c.timing_window->clear();
    c.layout_list->setStyleSheet("QComboBox { background: black; color: " + style_colour(layout_list_text) + "; }");
}

}  // namespace lapscope
