#pragma once

#include <QPainter>
#include <QPen>
#include <QPointF>
#include <cmath>
#include <vector>

#include "lapscope/data/draw_surface.h"
#include "lapscope/platform/column_thinning.h"

namespace lapscope {

class Canvas;

// Draws the segments and dots of a trace into a canvas with one painter, at a cost that follows
// the pixels rather than the samples. Segments of one colour that join make one line, thinned
// pixel column by pixel column (column_thinning.h) unless the canvas draws in XOR mode, where
// each pixel drawn twice would change. Outside XOR mode a line's points go to whole pixels, so
// that all points of one column lie on one vertical line and its run of pixels is the same
// whether every point is drawn or only the ones thinning keeps; wide pens draw flat segments with the pen's round dot
// stamped on every point kept. Dots are stamps of a circle, filled after the canvas' fill
// style; a dot on the place of the dot before it in the same colour adds nothing and is left
// out. Pen width, draw mode and fill are the canvas' when the painter is made; points are in
// the canvas' scale. What is pending is drawn when the painter goes.
class TracePainter {
public:
    // `dot_radius` in the canvas' x units.
    TracePainter(Canvas& canvas, double dot_radius);
    ~TracePainter();
    TracePainter(const TracePainter&) = delete;
    TracePainter& operator=(const TracePainter&) = delete;

    // Starts a new line at `point`; a line starts at (0, 0) without it.
    void move_to(QPointF point);
    // A segment from the last point to `point`.
    void line_to(QPointF point, Colour colour)
    {
        if (!line_started_ || colour != colour_)
            start_line(colour);
        add_to_line(point);
        last_point_ = point;
    }
    void dot(QPointF centre, Colour colour);

private:
    QPointF to_pixels(QPointF point) const { return {(point.x() - left_) * x_pixels_, (point.y() - top_) * y_pixels_}; }
    QPointF to_line_pixel(QPointF point) const
    {
        const QPointF pixels = to_pixels(point);
        return snap_ ? QPointF(std::floor(pixels.x()), std::floor(pixels.y())) : pixels;
    }
    void add_to_line(QPointF point)
    {
        if (thin_)
            thinning_.add(to_line_pixel(point));
        else
            line_.push_back(to_line_pixel(point));
    }
    // A line in `colour` from the last point on, drawing what was pending in another colour.
    void start_line(Colour colour);
    // Draws what is pending of the present colour when another one comes.
    void use(Colour colour);
    void draw_pending();
    void draw_line();
    void draw_dots();

    Canvas& canvas_;
    QPainter painter_;
    // The canvas' scale: its top left corner and pixels per unit.
    double left_, top_, x_pixels_, y_pixels_;
    double dot_radius_;  // pixels
    int pen_width_;
    bool snap_;  // line points to whole pixels
    bool thin_;
    // The line being drawn and the dots, in pixels; the canvas' buffers, reused trace by trace.
    std::vector<QPointF>& line_;
    std::vector<QPointF>& dots_;
    std::vector<QLineF>& segments_;
    ColumnThinning thinning_;
    QPen pen_;
    QPointF last_point_;  // in the canvas' scale
    bool line_started_ = false;
    Colour colour_ = 0;
    bool has_colour_ = false;
};

} // namespace lapscope
