// Placement of the main window's controls on every resize.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

#include "lapscope/analysis/control_names.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/twip_geometry.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/system_helpers.h"

namespace lapscope {

namespace {

// Pixels enough to hold `twips`, so a corrected size is never below the minimum again.
int pixels_at_least(double twips)
{
    // Rounds up: 7000 twips at 15 per pixel is 466.67, so 467 pixels (7005 twips); truncating to
    // 466 would give 6990, still below the minimum.
    return static_cast<int>(std::ceil(twips / twips_per_pixel));
}

void set_point_size(QWidget& widget, int points)
{
    QFont font = widget.font();
    // The family is set to Arial on every call, while other attributes, such as the title's bold,
    // are kept.
    font.setFamily("Arial");
    font.setPointSize(points);
    widget.setFont(font);
}

}  // namespace

void Home::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_controls();
}

void Home::place_controls()
{
    // A minimised window is not placed at all.
    if (isMinimized())
        return;
    // resize() sets the inner size, but the correction is in outer twips, so the frame's extra
    // pixels are subtracted.
    const QSize frame_extra = frameGeometry().size() - size();
    const WindowTwips window{double(width() * twips_per_pixel), double(height() * twips_per_pixel),
                             double(frameGeometry().width() * twips_per_pixel),
                             double(frameGeometry().height() * twips_per_pixel)};
    if (const auto corrected = minimum_size_correction(window)) {
        // The new size comes back as another resize, which places the controls.
        resize(pixels_at_least(corrected->outer_width) - frame_extra.width(),
               pixels_at_least(corrected->outer_height) - frame_extra.height());
        return;
    }
    // Font sizes follow the screen, not the window; unreadable text gives width 0, which selects
    // the smallest fonts.
    const int screen_width = parse_resolution_text(screen_resolution_text()).width;

    // Placed out of sight: the window stops painting until everything is in place.
    setUpdatesEnabled(false);
    controls_.home_background->hide();
    // Reading rectangles back from live geometry passes the sizes the placement keeps through
    // unchanged.
    ControlRects rects = current_rects();
    font_sizes_ = place_home_controls(window, screen_width, rects);
    apply_rects(rects);
    apply_fonts();
    // Copied after the fonts, so the shadow matches the title in both text and size.
    controls_.title_shadow->setText(controls_.title->text());
    controls_.home_background->show();
    setUpdatesEnabled(true);
    pump_.pump_now();

    // Asks again for the current layout at the new positions; if the signal is unconnected,
    // nothing happens.
    emit load_layout_requested("CURRENT");
    redraw_all_data();
    pump_.pump_now();
}

std::vector<QWidget*> Home::placed_controls() const
{
    const HomeControls& c = controls_;
    // The graph panels and the other command buttons are not listed, so resizing leaves their
    // positions alone.
    std::vector<QWidget*> placed{
        c.home_background, c.button_frame,   c.timing_window,  c.lap_scroll,       c.outing_scroll,
        c.layout_list,     c.layoutflick[0], c.layoutflick[1], c.layout_label,     c.title,
        c.title_shadow,    c.progress_box,   c.exit,           c.return_to_garage, c.minimise};
    placed.insert(placed.end(), c.group_back.begin(), c.group_back.end());
    placed.insert(placed.end(), c.group_label.begin(), c.group_label.end());
    return placed;
}

ControlRects Home::current_rects() const
{
    ControlRects rects;
    // Keys are object names, so these must match the names place_home_controls looks up.
    for (const QWidget* control : placed_controls())
        rects[control->objectName().toStdString()] = twip_rect(control->geometry());
    return rects;
}

void Home::apply_rects(const ControlRects& rects)
{
    for (QWidget* control : placed_controls())
        control->setGeometry(pixel_rect(rects.at(control->objectName().toStdString())));
}

void Home::apply_fonts()
{
    HomeControls& c = controls_;
    set_point_size(*c.layout_label, font_sizes_.title);
    set_point_size(*c.title, font_sizes_.title);
    set_point_size(*c.title_shadow, font_sizes_.title);
    for (QLabel* label : c.group_label)
        set_point_size(*label, font_sizes_.large);
}

}  // namespace lapscope
