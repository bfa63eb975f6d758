/*
 * Draws the picture-button icons with QPainter instead of loading image files, and also supplies
 * the buttons' style sheet and the main window's background. button_picture fills a transparent
 * square, scales the painter to the 100 by 100 grid and sets the default ink pen. It then calls
 * the one draw function that matches the ButtonPicture. A draw function may switch pen or brush
 * partway through; the change lasts only for that picture, because each call gets a fresh painter.
 */
#include "lapscope/platform/button_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace lapscope {

namespace {

// Ink is the default stroke colour; accent marks the highlighted part of a picture; warning is
// used only by the exit cross.
const QColor ink(210, 210, 255);
const QColor accent(255, 200, 90);
const QColor warning(230, 70, 70);

// Pictures are drawn on a 100 by 100 grid and scaled to the button.
void draw_load_telemetry(QPainter& p)
{
    // A page outline with a folded top right corner, then an accent zigzag drawn across the page.
    p.drawPolyline(QPolygonF({{28, 12}, {62, 12}, {76, 26}, {76, 88}, {28, 88}, {28, 12}}));
    p.drawPolyline(QPolygonF({{62, 12}, {62, 26}, {76, 26}}));
    p.setPen(QPen(accent, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{36, 70}, {46, 52}, {56, 62}, {68, 40}}));
}

void draw_lap_browser(QPainter& p)
{
    // A folder outline with a tab at the top left, then an accent ellipse drawn inside it.
    p.drawPolyline(QPolygonF({{10, 30}, {10, 84}, {90, 84}, {90, 36}, {48, 36}, {40, 26}, {14, 26}, {10, 30}}));
    p.setPen(QPen(accent, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QPointF(50, 60), 16, 12);
}

void draw_world_ranking(QPainter& p)
{
    // A circle, a narrower ellipse of the same height, and the two axes through the centre.
    p.drawEllipse(QPointF(50, 50), 38, 38);
    p.drawEllipse(QPointF(50, 50), 16, 38);
    p.drawLine(QPointF(12, 50), QPointF(88, 50));
    p.drawLine(QPointF(50, 12), QPointF(50, 88));
}

void draw_submit_lap(QPainter& p)
{
    // An open tray at the bottom, with a thick accent arrow pointing up out of it.
    p.drawPolyline(QPolygonF({{18, 62}, {18, 84}, {82, 84}, {82, 62}}));
    p.setPen(QPen(accent, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(50, 68), QPointF(50, 16));
    p.drawPolyline(QPolygonF({{32, 34}, {50, 16}, {68, 34}}));
}

void draw_help(QPainter& p)
{
    // Only the curved stroke of the question mark is drawn with the default NoBrush; the brush is
    // set afterwards so that just the dot below it is filled.
    QPainterPath question;
    question.moveTo(32, 34);
    question.cubicTo(32, 10, 72, 10, 70, 34);
    question.cubicTo(68, 50, 50, 48, 50, 66);
    p.drawPath(question);
    p.setBrush(ink);
    p.drawEllipse(QPointF(50, 84), 4, 4);
}

void draw_about(QPainter& p)
{
    // A circle holding a vertical stroke and a filled dot above it.
    p.drawEllipse(QPointF(50, 50), 40, 40);
    p.drawLine(QPointF(50, 44), QPointF(50, 74));
    p.setBrush(ink);
    p.drawEllipse(QPointF(50, 28), 3, 3);
}

void draw_minimise(QPainter& p)
{
    p.drawLine(QPointF(20, 78), QPointF(80, 78));
}

void draw_return_to_garage(QPainter& p)
{
    // A roof and walls in ink, then an accent arrow inside them pointing left.
    p.drawPolyline(QPolygonF({{16, 46}, {50, 16}, {84, 46}}));
    p.drawPolyline(QPolygonF({{24, 40}, {24, 86}, {76, 86}, {76, 40}}));
    p.setPen(QPen(accent, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QLineF(62, 64, 38, 64));
    p.drawPolyline(QPolygonF({{46, 54}, {36, 64}, {46, 74}}));
}

void draw_exit(QPainter& p)
{
    // The exit cross replaces the default pen with a thicker one in the warning colour.
    p.setPen(QPen(warning, 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 22), QPointF(78, 78));
    p.drawLine(QPointF(78, 22), QPointF(22, 78));
}

void draw_arrow(QPainter& p, bool pointing_left)
{
    p.setBrush(ink);
    // Left gives a tip at 24 with the base at 72; right mirrors these about 50, giving 76 and 28,
    // so both triangles span 48 grid units.
    const double tip = pointing_left ? 24 : 76;
    const double back = pointing_left ? 72 : 28;
    p.drawPolygon(QPolygonF({{tip, 50}, {back, 20}, {back, 80}}));
}

}  // namespace

QPixmap button_picture(ButtonPicture picture, int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before anything is
    // drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // For a size of 32 the factor is 0.32: the grid point 50 lands on pixel 16, and the 9-unit pen
    // becomes about 2.9 pixels wide.
    p.scale(size / 100.0, size / 100.0);
    p.setPen(QPen(ink, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // There is no default case; a value outside the enum would leave the square transparent.
    switch (picture) {
    case ButtonPicture::load_telemetry:
        draw_load_telemetry(p);
        break;
    case ButtonPicture::lap_browser:
        draw_lap_browser(p);
        break;
    case ButtonPicture::world_ranking:
        draw_world_ranking(p);
        break;
    case ButtonPicture::submit_lap:
        draw_submit_lap(p);
        break;
    case ButtonPicture::help:
        draw_help(p);
        break;
    case ButtonPicture::about:
        draw_about(p);
        break;
    case ButtonPicture::minimise:
        draw_minimise(p);
        break;
    case ButtonPicture::return_to_garage:
        draw_return_to_garage(p);
        break;
    case ButtonPicture::exit:
        draw_exit(p);
        break;
    case ButtonPicture::previous:
        draw_arrow(p, true);
        break;
    case ButtonPicture::next:
        draw_arrow(p, false);
        break;
    }
    return pixmap;
}

QString picture_button_style()
{
    // A dark face with a thin border; it turns lighter while hovered and darker while pressed.
    return "QAbstractButton { background: rgb(34, 34, 72); border: 1px solid rgb(85, 102, 119); border-radius: 3px; }"
           "QAbstractButton:hover { background: rgb(52, 52, 110); }"
           "QAbstractButton:pressed { background: rgb(20, 20, 48); }";
}

QPixmap home_background_picture(QSize size)
{
    // The pixmap is not cleared first, because fillRect covers it fully with the vertical
    // gradient.
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(40, 40, 92));
    shade.setColorAt(0.3, QColor(68, 68, 136));
    shade.setColorAt(1, QColor(30, 30, 70));
    p.fillRect(pixmap.rect(), shade);
    // A faint diagonal weave, like carbon fibre.
    p.setPen(QPen(QColor(255, 255, 255, 10), 1));
    // Lines run at 45 degrees, one every 6 pixels. Starting at minus the height lets lines that
    // begin left of the picture still cross its lower left part.
    for (int x = -size.height(); x < size.width(); x += 6)
        p.drawLine(x, 0, x + size.height(), size.height());
    return pixmap;
}

}  // namespace lapscope
