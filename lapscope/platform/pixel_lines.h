#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <cstddef>
#include <span>

namespace lapscope {

// Lines through whole-pixel points written straight into an image's pixels, replacing what
// lies beneath: the trace painter's lines in copy mode. A point (x, y) stands for pixel (x, y).
// A line one pixel wide lights one pixel per step along its longer axis, both ends included. A
// wider line lights the pixels whose centres lie within half the pen width of it, which gives
// it round ends and joins; an even width centres it on the pixel corners, so that it covers as
// many pixels across as the pen is wide. Pixels outside the image are left out, however far away
// the points lie.
class PixelLines {
public:
    // `image` must be in a 32-bit format; it must not be copied or resized while this draws.
    explicit PixelLines(QImage& image);

    // The line through `points` (a single point draws the pen's dot there).
    void polyline(std::span<const QPointF> points, QRgb colour, int pen_width);

private:
    void thin_segment(QPointF from, QPointF to, QRgb colour);
    void wide_segment(QPointF from, QPointF to, double radius, QRgb colour);
    void plot(double x, double y, QRgb colour)
    {
        if (x >= 0 && x < width_ && y >= 0 && y < height_)
            row(static_cast<int>(y))[static_cast<int>(x)] = colour;
    }
    bool inside(QPointF point) const
    {
        return point.x() >= 0 && point.x() < width_ && point.y() >= 0 && point.y() < height_;
    }
    QRgb* row(int y) { return reinterpret_cast<QRgb*>(bits_ + static_cast<std::size_t>(y) * stride_); }

    uchar* bits_;
    std::size_t stride_;
    int width_;
    int height_;
};

}  // namespace lapscope
