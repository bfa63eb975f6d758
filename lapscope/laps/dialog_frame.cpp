/*
 * Builds the parts the program's dialogs share: twip places turned into pixel rectangles, two
 * frame shapes laid under the content, and square YES and NO tool buttons whose icons are painted
 * at run time. Callers give every place in twips, and each function turns it into pixels through
 * dialog_rect before setting geometry.
 */
#include "lapscope/laps/dialog_frame.h"

#include <QDialog>
#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

constexpr int answer_button_twips = 495;
const QColor background_colour(24, 24, 40);

// Paints a green tick or a red cross on a transparent square. The strokes are rounded, an eighth
// of the size thick, and kept a quarter of the size from the edges.
QPixmap answer_picture(bool yes, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(yes ? QColor(0, 200, 0) : QColor(220, 0, 0), size / 8.0, Qt::SolidLine, Qt::RoundCap));
    const double m = size * 0.25;
    const double e = size - m;
    if (yes) {
        p.drawLine(QPointF(m, size * 0.55), QPointF(size * 0.45, e));
        p.drawLine(QPointF(size * 0.45, e), QPointF(e, m));
    } else {
        p.drawLine(QPointF(m, m), QPointF(e, e));
        p.drawLine(QPointF(m, e), QPointF(e, m));
    }
    return picture;
}

// The style rule is keyed to the object name, so it reaches only this frame and not its children.
// lower() puts the frame under the dialog's existing children.
QFrame* make_shape(QDialog& dialog, const char* name, QRect rect, const QString& style)
{
    auto* shape = new QFrame(&dialog);
    shape->setObjectName(name);
    shape->setGeometry(rect);
    shape->setStyleSheet(QString("QFrame#%1 { %2 }").arg(name, style));
    shape->lower();
    return shape;
}

}  // namespace

QRect dialog_rect(int left, int top, int width, int height)
{
    // Each value is divided on its own and truncated, so a right edge can be a pixel off from what
    // dividing left + width would give.
    return QRect(left / twips_per_pixel, top / twips_per_pixel, width / twips_per_pixel, height / twips_per_pixel);
}

void add_dialog_frame(QDialog& dialog, int width_twips, int height_twips)
{
    dialog.setFixedSize(dialog_rect(0, 0, width_twips, height_twips).size());
    constexpr int inset = 120;
    make_shape(dialog, "Shape1", dialog_rect(inset, inset, width_twips - 2 * inset, height_twips - 2 * inset),
               "border: 2px solid " + dialog_text_colour.name() + "; background: transparent;");
    // Lowered last, so the background lies under the inner border.
    make_shape(dialog, "BackgroundBox", dialog_rect(0, 0, width_twips, height_twips),
               "border: none; background: " + background_colour.name() + ";");
}

QAbstractButton* make_answer_button(QWidget* parent, bool yes, int left_twips, int top_twips)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(yes ? "BTN_YES" : "BTN_NO");
    button->setAccessibleName(yes ? "YES" : "NO");
    button->setGeometry(dialog_rect(left_twips, top_twips, answer_button_twips, answer_button_twips));
    // The picture is drawn at the button's pixel width, and the icon is shown 4 pixels smaller
    // than the button.
    const int size = button->width();
    button->setIcon(answer_picture(yes, size));
    button->setIconSize(QSize(size - 4, size - 4));
    button->setAutoRaise(true);
    return button;
}

}  // namespace lapscope
