/*
 * A picture-box widget: drawing calls paint into a persistent QImage, which paintEvent then shows.
 * Each drawing call converts its coordinates from the current scale to pixels with to_pixels, and
 * paints with a painter prepared by begin. It then calls end_drawing_at, which moves the current
 * position and schedules a repaint. picture() resizes the image lazily to the widget's size, so
 * every conversion uses the image's size. Mouse positions go the other way through from_pixels and
 * are emitted as signals with picture-box button codes. polyline and circles hand their points to
 * TracePainter.
 */
#include "lapscope/platform/canvas.h"

#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <utility>

#include "lapscope/platform/text_codec.h"
#include "lapscope/platform/trace_painter.h"

namespace lapscope {

namespace {

// 96 dots per inch, so font sizes in points give the same pixels on every screen.
constexpr int dots_per_metre = 3780;
// At 96 dots per inch, 8 points is about 10.7 pixels.
constexpr double default_font_points = 8.0;

QImage blank_image(QSize size, Colour colour)
{
    // The image is never smaller than 1 by 1, so from_pixels and the text extents never divide by
    // a zero image width or height.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // text_pixels and print measure fonts with this image as the paint device, so they take their
    // resolution from these values.
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    image.fill(to_qcolor(colour));
    return image;
}

int picture_box_button(Qt::MouseButtons buttons)
{
    // The flags are or'ed: left and right held together give 3.
    int result = 0;
    if (buttons & Qt::LeftButton)
        result |= mouse_left;
    if (buttons & Qt::RightButton)
        result |= mouse_right;
    if (buttons & Qt::MiddleButton)
        result |= mouse_middle;
    return result;
}

}  // namespace

QColor to_qcolor(Colour colour)
{
    // Red is the low byte: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

Colour from_qcolor(const QColor& colour)
{
    return rgb(colour.red(), colour.green(), colour.blue());
}

Canvas::Canvas(QWidget* parent) : QWidget(parent), font_(QStringLiteral("Arial"))
{
    font_.setPointSizeF(default_font_points);
    // paintEvent covers the whole widget with the image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With tracking on, mouse_moved is emitted even with no button held, with a buttons value of
    // 0.
    setMouseTracking(true);
    // Click focus is what lets key_released reach the canvas once it has been clicked.
    setFocusPolicy(Qt::ClickFocus);
}

// --- coordinates ---------------------------------------------------------------------------

const QImage& Canvas::picture() const
{
    // The wanted size uses the same 1 by 1 minimum as blank_image, so a zero-sized widget does not
    // rebuild the image on every call.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (image_.size() != wanted) {
        // Keeps what was drawn at the top left; new room gets the back colour.
        QImage resized = blank_image(wanted, back_colour_);
        if (!image_.isNull())
            QPainter(&resized).drawImage(0, 0, image_);
        // image_ is mutable so that the const accessors can do this lazy resize.
        image_ = resized;
    }
    return image_;
}

QImage& Canvas::picture()
{
    // The const overload does the resize; this overload then hands out the same image for writing.
    std::as_const(*this).picture();
    return image_;
}

double Canvas::units_per_pixel() const
{
    // In twips mode a widget 200 pixels wide has a scale width of 3000.
    return mode_ == ScaleMode::twips ? twips_per_pixel : 1.0;
}

void Canvas::set_scale(double left, double top, double right, double bottom)
{
    // A zero extent would map everything onto one line of pixels: keep the old scale.
    if (right == left || bottom == top)
        return;
    // For example, set_scale(0, 100, 10, 0) gives a width of 10 and a height of -100, so y grows
    // upwards.
    mode_ = ScaleMode::user;
    left_ = left;
    top_ = top;
    width_ = right - left;
    height_ = bottom - top;
}

void Canvas::set_scale_mode(ScaleMode mode)
{
    if (mode == ScaleMode::user && mode_ != ScaleMode::user) {
        // User mode without corners keeps the present ones.
        width_ = scale_width();
        height_ = scale_height();
        left_ = 0;
        top_ = 0;
    }
    mode_ = mode;
}

double Canvas::scale_left() const
{
    return mode_ == ScaleMode::user ? left_ : 0;
}

double Canvas::scale_top() const
{
    return mode_ == ScaleMode::user ? top_ : 0;
}

double Canvas::scale_width() const
{
    return mode_ == ScaleMode::user ? width_ : picture().width() * units_per_pixel();
}

double Canvas::scale_height() const
{
    return mode_ == ScaleMode::user ? height_ : picture().height() * units_per_pixel();
}

QPointF Canvas::to_pixels(double x, double y) const
{
    // With left 0 and width 10 on a 200-pixel image, x = 5 maps to pixel 100. With top 100 and
    // height -100, y = 0 maps to the bottom edge.
    return {(x - scale_left()) * picture().width() / scale_width(),
            (y - scale_top()) * picture().height() / scale_height()};
}

QPointF Canvas::from_pixels(QPointF pixel) const
{
    return {scale_left() + pixel.x() * scale_width() / picture().width(),
            scale_top() + pixel.y() * scale_height() / picture().height()};
}

double Canvas::width_in_pixels(double extent) const
{
    // The absolute value keeps radii positive when the scale is mirrored.
    return std::abs(extent * picture().width() / scale_width());
}

QRectF Canvas::pixel_rect(double x1, double y1, double x2, double y2) const
{
    // normalized() puts the corners back in order when a mirrored scale swaps them.
    return QRectF(to_pixels(x1, y1), to_pixels(x2, y2)).normalized();
}

// --- drawing -------------------------------------------------------------------------------

void Canvas::begin(QPainter& painter, Colour colour) const
{
    // The painter has no transform, so the pen width is in pixels whatever the scale.
    painter.setPen(QPen(to_qcolor(colour), draw_width_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // XOR lets drawing the same shape twice restore the pixels beneath it. The mode lasts only as
    // long as this fresh painter.
    if (draw_mode_ == DrawMode::xor_pen)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

QBrush Canvas::fill_brush() const
{
    // With the transparent style, box and ellipse draw only their outline.
    return fill_style_ == FillStyle::solid ? QBrush(to_qcolor(fill_colour_)) : QBrush(Qt::NoBrush);
}

void Canvas::end_drawing_at(double x, double y)
{
    current_x_ = x;
    current_y_ = y;
    // update() only schedules a repaint, so many drawing calls are shown together.
    update();
}

void Canvas::clear()
{
    picture().fill(to_qcolor(back_colour_));
    end_drawing_at(0, 0);
}

void Canvas::line(double x1, double y1, double x2, double y2, Colour colour)
{
    QPainter painter(&picture());
    begin(painter, colour);
    painter.drawLine(to_pixels(x1, y1), to_pixels(x2, y2));
    end_drawing_at(x2, y2);
}

void Canvas::box(double x1, double y1, double x2, double y2, Colour colour)
{
    QPainter painter(&picture());
    begin(painter, colour);
    painter.setBrush(fill_brush());
    painter.drawRect(pixel_rect(x1, y1, x2, y2));
    end_drawing_at(x2, y2);
}

void Canvas::filled_box(double x1, double y1, double x2, double y2, Colour colour)
{
    QPainter painter(&picture());
    begin(painter, colour);
    // Both corners belong to the box, as they do to its outline.
    const QRectF corners = pixel_rect(x1, y1, x2, y2);
    // Rounding and then building the QRect from two points includes both corners: corners (2.4,
    // 3.6) and (10.5, 8) become (2, 4) to (11, 8), which covers 10 by 5 pixels.
    const QRect pixels(QPoint(qRound(corners.left()), qRound(corners.top())),
                       QPoint(qRound(corners.right()), qRound(corners.bottom())));
    painter.fillRect(pixels, to_qcolor(colour));
    end_drawing_at(x2, y2);
}

void Canvas::ellipse(double cx, double cy, double radius, Colour colour, double aspect)
{
    QPainter painter(&picture());
    begin(painter, colour);
    painter.setBrush(fill_brush());
    // Both radii come from the horizontal scale: the vertical radius is the pixel radius times
    // |aspect|, so an aspect of 0.5 gives an ellipse half as tall whatever the vertical scale.
    const double rx = width_in_pixels(radius);
    painter.drawEllipse(to_pixels(cx, cy), rx, rx * std::abs(aspect));
    end_drawing_at(cx, cy);
}

void Canvas::pset(double x, double y, Colour colour)
{
    QPainter painter(&picture());
    begin(painter, colour);
    // The point is drawn with the round pen, so it is a dot as wide as the draw width.
    painter.drawPoint(to_pixels(x, y));
    end_drawing_at(x, y);
}

void Canvas::polyline(std::span<const QPointF> points, Colour colour)
{
    // A single point has no segment to draw, so fewer than two points leave the picture untouched.
    if (points.size() < 2)
        return;
    TracePainter trace(*this, 0);
    // The first point only starts the trace; each later point draws a segment from the one before
    // it.
    trace.move_to(points.front());
    for (const QPointF& point : points.subspan(1))
        trace.line_to(point, colour);
}

void Canvas::circles(std::span<const QPointF> centres, double radius, Colour colour)
{
    // No TracePainter is created when there is nothing to draw.
    if (centres.empty())
        return;
    TracePainter trace(*this, radius);
    for (const QPointF& centre : centres)
        trace.dot(centre, colour);
}

// --- pen, fill and colours -----------------------------------------------------------------

void Canvas::set_draw_width(int pixels)
{
    // A width of zero or less becomes 1.
    draw_width_ = std::max(1, pixels);
}

void Canvas::set_draw_mode(DrawMode mode)
{
    draw_mode_ = mode;
}

void Canvas::set_fore_colour(Colour colour)
{
    fore_colour_ = colour;
}

void Canvas::set_back_colour(Colour colour)
{
    back_colour_ = colour;
}

void Canvas::set_fill_colour(Colour colour)
{
    fill_colour_ = colour;
}

void Canvas::set_fill_style(FillStyle style)
{
    fill_style_ = style;
}

// --- text ----------------------------------------------------------------------------------

void Canvas::set_font_name(const std::string& face)
{
    font_.setFamily(to_qstring(face));
}

std::string Canvas::font_name() const
{
    return to_cp1252(font_.family());
}

void Canvas::set_font_size(double points)
{
    // A size of zero or less is ignored, and the font keeps its present size.
    if (points > 0)
        font_.setPointSizeF(points);
}

double Canvas::font_size() const
{
    return font_.pointSizeF();
}

void Canvas::set_font_bold(bool bold)
{
    font_.setBold(bold);
}

bool Canvas::font_bold() const
{
    return font_.bold();
}

void Canvas::set_font_italic(bool italic)
{
    font_.setItalic(italic);
}

bool Canvas::font_italic() const
{
    return font_.italic();
}

void Canvas::set_current_position(double x, double y)
{
    current_x_ = x;
    current_y_ = y;
}

void Canvas::print(const std::string& text)
{
    QPainter painter(&picture());
    painter.setFont(font_);
    painter.setPen(to_qcolor(fore_colour_));
    const QPointF top_left = to_pixels(current_x_, current_y_);
    // drawText places text by its baseline, so the ascent is added to put the text's top at the
    // current position.
    painter.drawText(QPointF(top_left.x(), top_left.y() + QFontMetricsF(font_, &picture()).ascent()), to_qstring(text));
    // The next line starts at the left edge, one text line further down the picture.
    current_x_ = scale_left();
    // copysign makes the position move in the direction y grows. With a height of -100 and text
    // 1.5 units high, current_y goes from 100 to 98.5.
    current_y_ += std::copysign(text_height(text), scale_height());
    update();
}

QSizeF Canvas::text_pixels(const std::string& text) const
{
    const QFontMetricsF metrics(font_, &picture());
    // The height is the font's line height, whatever the text is.
    return {metrics.horizontalAdvance(to_qstring(text)), metrics.height()};
}

double Canvas::text_width(const std::string& text) const
{
    // This converts pixels to scale units; in twips mode a 40-pixel text is 600 units wide.
    return std::abs(text_pixels(text).width() * scale_width() / picture().width());
}

double Canvas::text_height(const std::string& text) const
{
    return std::abs(text_pixels(text).height() * scale_height() / picture().height());
}

// --- widget --------------------------------------------------------------------------------

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // picture() first brings the image to the widget's size, so it always covers the widget.
    painter.drawImage(0, 0, picture());
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = from_pixels(event->position());
    // Press and release report only the button that changed, while a move reports every button
    // that is held.
    emit mouse_pressed(picture_box_button(event->button()), at.x(), at.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = from_pixels(event->position());
    emit mouse_moved(picture_box_button(event->buttons()), at.x(), at.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = from_pixels(event->position());
    emit mouse_released(picture_box_button(event->button()), at.x(), at.y());
    // clicked is emitted only for a left release inside the widget, so a press that is dragged out
    // of it gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Canvas::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends one release, as a picture box would see it, not one per repeat.
    if (event->isAutoRepeat())
        return;
    emit key_released(event->key());
}

}  // namespace lapscope
