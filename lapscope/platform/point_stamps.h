#pragma once

#include <QImage>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <array>
#include <unordered_map>

#include "lapscope/data/host/draw_surface.h"

class QPainter;

namespace lapscope {

// A small shape drawn once and copied to many points: thousands of dots cost a copy each
// instead of a curve. It is drawn at whole and at half pixels in either direction, and each
// point takes the one nearest its own position.
class PointStamp {
public:
    // A round dot of `pen` (its width and colour) when `radius` is 0; otherwise a circle of
    // `radius` pixels outlined with `pen` and filled with `fill` (Qt::NoBrush: hollow).
    PointStamp(const QPen& pen, double radius, const QBrush& fill);

    void stamp(QPainter& painter, QPointF point) const;
    // Where stamp() puts the shape for `point`: points with the same place get the same pixels.
    static QPoint place(QPointF point);

private:
    int half_;
    std::array<QImage, 4> images_;
};

// The stamps a canvas has drawn, kept for the next traces: a trace in one colour reuses its
// stamps, and a shaded trace draws each of its few hundred shades once.
class PointStamps {
public:
    // The stamp of a pen dot (radius 0) or of a circle, as PointStamp draws it.
    const PointStamp& stamp(Colour colour, int pen_width, double radius, bool filled, Colour fill_colour);

private:
    struct Key {
        Colour colour;
        int pen_width;
        double radius;
        bool filled;
        Colour fill_colour;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    // Beyond this many the stamps are drawn anew as they are needed.
    static constexpr std::size_t max_stamps = 2048;

    std::unordered_map<Key, PointStamp, KeyHash> stamps_;
};

}  // namespace lapscope
