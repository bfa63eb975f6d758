#pragma once

// Whether something drawn can be read on its background, measured on grabbed pixels as the
// contrast ratio of relative luminances (1 for equal colours, 21 for black on white).

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace lapscope {

inline double relative_luminance(QColor colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

inline double contrast_ratio(QColor a, QColor b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of `area` has with `background`: text drawn there reads
// when its solid strokes reach the usual 4.5.
inline double strongest_contrast(const QImage& image, QRect area, QColor background)
{
    double strongest = 1;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, contrast_ratio(image.pixelColor(x, y), background));
    return strongest;
}

inline constexpr double readable_contrast = 4.5;

}  // namespace lapscope
