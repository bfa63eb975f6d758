/*
 * Pre-renders one dot or circle into four small transparent images, offset by whole or half pixels
 * in x and y; stamp() copies the image matching a point's half-pixel rounding. PointStamps caches
 * stamps by their drawing parameters and builds each on first request.
 */
#include "lapscope/platform/point_stamps.h"

#include <QPainter>
#include <cmath>
#include <functional>

#include "lapscope/platform/canvas.h"

namespace lapscope {

PointStamp::PointStamp(const QPen& pen, double radius, const QBrush& fill)
    : half_(static_cast<int>(std::ceil(radius + pen.widthF())) + 2)
{
    for (int i = 0; i < 4; ++i) {
        QImage& image = images_[static_cast<std::size_t>(i)];
        image = QImage(2 * half_ + 1, 2 * half_ + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(pen);
        painter.setBrush(fill);
        // Index i carries the offset: i / 2 shifts x by half a pixel and i % 2 shifts y, matching
        // images_[2 * odd_x + odd_y] in stamp().
        const QPointF centre(half_ + 0.5 * (i / 2), half_ + 0.5 * (i % 2));
        if (radius > 0)
            painter.drawEllipse(centre, radius, radius);
        else
            painter.drawPoint(centre);
    }
}

QPoint PointStamp::place(QPointF point)
{
    // In half pixels, rounded: even numbers are whole pixels.
    return {static_cast<int>(std::lround(2 * point.x())), static_cast<int>(std::lround(2 * point.y()))};
}

void PointStamp::stamp(QPainter& painter, QPointF point) const
{
    const QPoint halves = place(point);
    const int odd_x = halves.x() & 1;
    const int odd_y = halves.y() & 1;
    // For point (10.3, 4.0), halves is (21, 8), so odd_x is 1 and odd_y is 0; the copy goes to (10
    // - half_, 4 - half_) from images_[2], drawn half a pixel right.
    painter.drawImage(QPoint((halves.x() - odd_x) / 2 - half_, (halves.y() - odd_y) / 2 - half_),
                      images_[static_cast<std::size_t>(2 * odd_x + odd_y)]);
}

std::size_t PointStamps::KeyHash::operator()(const Key& key) const
{
    std::size_t hash = std::hash<Colour>()(key.colour);
    for (std::size_t part : {std::hash<int>()(key.pen_width), std::hash<double>()(key.radius),
                             std::hash<bool>()(key.filled), std::hash<Colour>()(key.fill_colour)})
        hash = hash * 1000003 ^ part;
    return hash;
}

const PointStamp& PointStamps::stamp(Colour colour, int pen_width, double radius, bool filled, Colour fill_colour)
{
    // An unfilled key stores fill colour 0, so stamps that differ only in an unused fill colour
    // share one entry.
    const Key key{colour, pen_width, radius, filled, filled ? fill_colour : 0};
    if (const auto found = stamps_.find(key); found != stamps_.end())
        return found->second;
    if (stamps_.size() >= max_stamps)
        stamps_.clear();
    const QPen pen(to_qcolor(colour), pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QBrush fill = filled ? QBrush(to_qcolor(fill_colour)) : QBrush(Qt::NoBrush);
    return stamps_.try_emplace(key, pen, radius, fill).first->second;
}

}  // namespace lapscope
