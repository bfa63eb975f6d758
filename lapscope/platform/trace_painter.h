#pragma once

#include <QPainter>
#include <QPointF>
#include <span>
#include <vector>

#include "lapscope/data/host/draw_surface.h"
#include "lapscope/platform/column_thinning.h"
#include "lapscope/platform/pixel_lines.h"

namespace lapscope {

class Canvas;

// Draws the segments and dots of a trace into a canvas at a cost that follows the pixels rather
// than the samples. Segments of one colour that join make one line. Outside XOR mode a line's
// points go to whole pixels and the line is written straight into the canvas' pixels
// (pixel_lines.h), thinned pixel column by pixel column (column_thinning.h): all points of one
// column lie on one vertical line, so its pixels are the same whether every point is drawn or
// only the ones thinning keeps. In XOR mode, where a pixel drawn twice would change, a line is
// one stroke of a painter through all of its points. Dots are stamps of a circle, filled after
// the canvas' fill style; a dot on the place of the dot before it in the same colour adds
// nothing and is left out. Pen width, draw mode and fill are the canvas' when the painter is
// made; points are in the canvas' scale. What is pending is drawn when the painter goes.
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
        // The common step calls nothing, so that the point stays in registers.
        if (line_started_ && colour == colour_) {
            add_to_line(point);
            last_point_ = point;
        } else {
            start_line_to(point, colour);
        }
    }
    void dot(QPointF centre, Colour colour);
    // The line through (xs[i], ys[i]) in one colour, as a move to the first point and a segment
    // to each further one draw it, in one call: the trace of most graphs.
    void polyline(std::span<const float> xs, std::span<const float> ys, Colour colour);

private:
    QPointF to_pixels(QPointF point) const { return {(point.x() - left_) * x_pixels_, (point.y() - top_) * y_pixels_}; }
    // A point of a line to the line: on whole pixels outside XOR mode, thinned if the canvas
    // thins. The two coordinates are worked out in different ways on purpose: alike, the
    // compiler pairs them through memory, which stalls on every point.
    void add_to_line(QPointF point)
    {
        const double x = (point.x() - left_) * x_pixels_;
        const double y = point.y() * y_pixels_ - top_pixels_;
        if (thin_)
            thinning_.add(whole_pixel(x), y);
        else
            add_every_point(x, y);
    }
    // Out of line, so that the thinned step stays small enough to be inlined.
    void add_every_point(double x, double y);
    // Exactly, unlike QPointF's fuzzy ==.
    static bool same_pixel(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }
    // A line in `colour` from the last point to `point`, drawing what was pending in another
    // colour.
    void start_line_to(QPointF point, Colour colour);
    // Draws what is pending of the present colour when another one comes.
    void use(Colour colour);
    void draw_pending();
    void draw_line();
    void discard_line();
    void draw_dots();
    // The painter for dots and XOR lines, begun when first needed.
    QPainter& painter();

    Canvas& canvas_;
    PixelLines pixels_;
    QPainter painter_;
    // The canvas' scale: its top left corner and pixels per unit.
    double left_, top_, x_pixels_, y_pixels_;
    double top_pixels_;  // top_ * y_pixels_
    double dot_radius_;  // pixels
    int pen_width_;
    bool snap_;  // line points to whole pixels, written straight into the canvas
    bool thin_;
    // The line being drawn and the dots, in pixels; the canvas' buffers, reused trace by trace.
    std::vector<QPointF>& line_;
    std::vector<QPointF>& dots_;
    ColumnThinning thinning_;
    QPointF last_point_;  // in the canvas' scale
    bool line_started_ = false;
    Colour colour_ = 0;
    bool has_colour_ = false;
};

}  // namespace lapscope
