/*
 * Converts rectangles between twip positions and pixel geometry, using twips_per_pixel in both
 * directions.
 */
#pragma once

#include <QRect>
#include <cmath>

#include "lapscope/analysis/home_placement.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

// Conversions between control positions in twips and widget geometry in pixels.
inline int twips_to_pixels(double twips)
{
    // Rounds to the nearest pixel, with halves away from zero, so a round trip through twip_rect
    // can shift a value by up to half a pixel.
    return static_cast<int>(std::lround(twips / twips_per_pixel));
}

inline QRect pixel_rect(const TwipRect& rect)
{
    return {twips_to_pixels(rect.left), twips_to_pixels(rect.top), twips_to_pixels(rect.width),
            twips_to_pixels(rect.height)};
}

inline TwipRect twip_rect(const QRect& rect)
{
    // No rounding is needed this way, since whole pixels scale straight to twips.
    return {double(rect.x() * twips_per_pixel), double(rect.y() * twips_per_pixel),
            double(rect.width() * twips_per_pixel), double(rect.height() * twips_per_pixel)};
}

}  // namespace lapscope
