#include "lapscope/laps/lap_options.h"

#include <QColor>
#include <QFrame>

#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

// Client area and frame of the pop-up, in pixels (1605 x 1290 and 1575 x 1275 twips).
constexpr QSize client_size{107, 86};
constexpr QRect background_box_rect{0, 0, 105, 85};
constexpr int background_box_outline = 4;

} // namespace

LapOptions::LapOptions(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName("LapOptions");
    // Shown under the pointer: it must not take the focus from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(client_size);
    background_box_ = new QFrame(this);
    background_box_->setObjectName("BackgroundBox");
    background_box_->setGeometry(background_box_rect);
    set_background_colour(background_colour_);
}

void LapOptions::set_background_colour(Colour colour)
{
    background_colour_ = colour;
    background_box_->setStyleSheet(QString("QFrame#BackgroundBox { border: %1px solid %2; }")
                                       .arg(background_box_outline)
                                       .arg(to_qcolor(colour).name()));
}

} // namespace lapscope
