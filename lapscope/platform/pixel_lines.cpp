#include "lapscope/platform/pixel_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lapscope {

namespace {

// A pixel centre this close to the edge of a wide line still belongs to it, so that rounding
// does not decide between equal distances.
constexpr double edge_tolerance = 1e-9;
constexpr double infinity = std::numeric_limits<double>::infinity();

// Narrows the steps [first, last] of a line that starts at `start` and moves `step` per step
// along one axis to those whose pixel may lie within 0 .. size - 1 on it, with a pixel to spare
// for rounding.
void keep_steps_inside(double start, double step, int size, double& first, double& last)
{
    const double low = -1;
    const double high = size;
    if (step == 0) {
        if (!(start >= low && start <= high))
            last = first - 1;
        return;
    }
    const double a = (low - start) / step;
    const double b = (high - start) / step;
    first = std::max(first, std::min(a, b));
    last = std::min(last, std::max(a, b));
}

// The x range where `c0 + c1 * x` lies within [low, high]: none, a span, or every x.
struct Range {
    double low;
    double high;
};

Range where_within(double c0, double c1, double low, double high)
{
    if (c1 == 0)
        return c0 >= low && c0 <= high ? Range{-infinity, infinity} : Range{infinity, -infinity};
    const double a = (low - c0) / c1;
    const double b = (high - c0) / c1;
    return {std::min(a, b), std::max(a, b)};
}

// Widens [low, high] by where the row at height y crosses the disc of `radius` around `centre`.
void add_disc(QPointF centre, double radius, double y, double& low, double& high)
{
    const double across = y - centre.y();
    if (std::abs(across) > radius)
        return;
    const double half = std::sqrt(radius * radius - across * across);
    low = std::min(low, centre.x() - half);
    high = std::max(high, centre.x() + half);
}

}  // namespace

PixelLines::PixelLines(QImage& image)
    : bits_(image.bits())
    , stride_(static_cast<std::size_t>(image.bytesPerLine()))
    , width_(image.width())
    , height_(image.height())
{
}

void PixelLines::polyline(std::span<const QPointF> points, QRgb colour, int pen_width)
{
    // Pixel (x, y) has its centre at (x + 0.5, y + 0.5). An odd width centres the line there, an
    // even one on the pixel's top left corner.
    const double offset = pen_width % 2 == 1 ? 0.5 : 0.0;
    const QPointF centre(offset, offset);
    const double radius = pen_width / 2.0 + edge_tolerance;
    const auto segment = [&](QPointF from, QPointF to) {
        if (pen_width <= 1)
            thin_segment(from, to, colour);
        else
            wide_segment(from + centre, to + centre, radius, colour);
    };
    if (points.size() == 1)
        segment(points.front(), points.front());  // the pen's dot
    for (std::size_t i = 1; i < points.size(); ++i)
        segment(points[i - 1], points[i]);
}

// One step along the longer axis per pixel, the shorter one rounded half up.
void PixelLines::thin_segment(QPointF from, QPointF to, QRgb colour)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double steps = std::max(std::abs(dx), std::abs(dy));
    if (!std::isfinite(steps))
        return;
    if (steps == 0) {
        plot(to.x(), to.y(), colour);
        return;
    }
    const double x_step = dx / steps;
    const double y_step = dy / steps;
    if (inside(from) && inside(to)) {
        // So is every pixel between, and the coordinates are positive: truncation floors them.
        double x = from.x() + 0.5;
        double y = from.y() + 0.5;
        for (int k = 0; k <= static_cast<int>(steps); ++k, x += x_step, y += y_step)
            row(static_cast<int>(y))[static_cast<int>(x)] = colour;
        return;
    }
    // Only the steps that may land in the image: however far off the points lie, the walk
    // stays as long as the image is wide or high.
    double first = 0;
    double last = steps;
    keep_steps_inside(from.x(), x_step, width_, first, last);
    keep_steps_inside(from.y(), y_step, height_, first, last);
    double k = std::ceil(first);
    double x = from.x() + k * x_step + 0.5;
    double y = from.y() + k * y_step + 0.5;
    for (; k <= last; ++k, x += x_step, y += y_step)
        plot(std::floor(x), std::floor(y), colour);
}

// Row by row: the pixels whose centres lie within `radius` of the segment, which is the union
// of the discs at its ends and the band between them.
void PixelLines::wide_segment(QPointF from, QPointF to, double radius, QRgb colour)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length))
        return;
    const double ux = length > 0 ? dx / length : 0;
    const double uy = length > 0 ? dy / length : 0;

    const double top = std::max(0.0, std::ceil(std::min(from.y(), to.y()) - radius - 0.5));
    const double bottom = std::min(height_ - 1.0, std::floor(std::max(from.y(), to.y()) + radius - 0.5));
    for (double j = top; j <= bottom; ++j) {
        const double y = j + 0.5;
        double low = infinity;
        double high = -infinity;
        add_disc(from, radius, y, low, high);
        add_disc(to, radius, y, low, high);
        if (length > 0) {
            // Along the segment 0 .. length, across it -radius .. radius.
            const double along_at_0 = -from.x() * ux + (y - from.y()) * uy;
            const double across_at_0 = from.x() * uy + (y - from.y()) * ux;
            const Range along = where_within(along_at_0, ux, 0, length);
            const Range across = where_within(across_at_0, -uy, -radius, radius);
            const double band_low = std::max(along.low, across.low);
            const double band_high = std::min(along.high, across.high);
            if (band_low <= band_high) {
                low = std::min(low, band_low);
                high = std::max(high, band_high);
            }
        }
        const double first = std::max(0.0, std::ceil(low - 0.5));
        const double last = std::min(width_ - 1.0, std::floor(high - 0.5));
        if (first <= last)
            std::fill(row(static_cast<int>(j)) + static_cast<int>(first),
                      row(static_cast<int>(j)) + static_cast<int>(last) + 1, colour);
    }
}

}  // namespace lapscope
