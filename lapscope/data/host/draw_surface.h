#pragma once

#include <cstdint>
#include <string>

namespace lapscope {

// 24-bit colour: red in the low byte, blue in the high byte.
using Colour = uint32_t;
constexpr Colour rgb(int red, int green, int blue)
{
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

enum class FillStyle { solid, transparent };
enum class DrawMode { copy, xor_pen };

// A picture box as the data layer draws on it: a persistent image with a user coordinate
// system. Coordinates are in the current scale; widths are in pixels.
class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // User scale from the top-left corner (left, top) to the bottom-right corner (right, bottom);
    // top greater than bottom gives y growing upwards.
    virtual void set_scale(double left, double top, double right, double bottom) = 0;
    virtual double scale_left() const = 0;
    virtual double scale_top() const = 0;
    virtual double scale_width() const = 0;   // right - left
    virtual double scale_height() const = 0;  // bottom - top (negative when y grows upwards)
    // A horizontal extent in the current scale, as a number of pixels.
    virtual double width_in_pixels(double extent) const = 0;

    virtual void clear() = 0;
    virtual void line(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // Outline in `colour`, filled with the fill colour unless the fill style is transparent.
    virtual void box(double x1, double y1, double x2, double y2, Colour colour) = 0;
    virtual void filled_box(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // Ellipse with horizontal radius `radius`; aspect = height / width.
    virtual void ellipse(double cx, double cy, double radius, Colour colour, double aspect = 1.0) = 0;

    virtual void set_draw_width(int pixels) = 0;
    virtual int draw_width() const = 0;
    virtual void set_draw_mode(DrawMode mode) = 0;
    virtual void set_fore_colour(Colour colour) = 0;
    virtual void set_fill_colour(Colour colour) = 0;
    virtual void set_fill_style(FillStyle style) = 0;

    virtual void set_font_size(double points) = 0;
    virtual double font_size() const = 0;
    // Text at the current position in the fore colour; the position moves to the next line.
    virtual void set_current_position(double x, double y) = 0;
    virtual void print(const std::string& text) = 0;
    virtual double text_width(const std::string& text) const = 0;
    virtual double text_height(const std::string& text) const = 0;
};

}  // namespace lapscope
