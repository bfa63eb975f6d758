/*
 * Implements DrawSurface for tests by recording instead of drawing. Each drawing call first
 * updates the surface's own state (scale, current position, colours, width, mode, font size) and
 * then goes through `record`, which appends a SurfaceCall whose `line` is a readable form of the
 * call. Text is measured with a pretend font: the size in points is turned into pixels and then
 * into scale units, so measurements follow whatever scale was last set. `print` moves the current
 * position down one line and back to the left edge, as a real canvas would. Tests then read
 * `calls` directly or through the query methods.
 */
#pragma once

// A DrawSurface for tests: records every call as a readable line, keeps the drawing state
// (scale, width, colours, font size, current position) and measures text with a fixed,
// deterministic font so layouts can be checked without a real canvas.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

// `colour` is 0 for calls that have none, and `line` shows a colour only for the ops listed in
// `record`.
struct SurfaceCall {
    std::string op;            // "line", "box", "filled_box", "ellipse", "print", "clear", "set_scale", ...
    std::vector<double> args;  // coordinates and numbers in call order
    Colour colour = 0;         // drawing colour, where the call has one
    std::string text;          // printed text, where the call has one
    std::string line;          // the whole call, readable: "line 0 0 10 5 #0000FF"
};

class RecordingSurface : public DrawSurface {
public:
    // Pixel size of the pretend picture box; the scale starts as pixels, top-left at 0,0.
    explicit RecordingSurface(int pixel_width = 800, int pixel_height = 600)
        : pixel_width_(pixel_width)
        , pixel_height_(pixel_height)
        , right_(pixel_width)
        , bottom_(pixel_height)
    {
    }

    // Pretend font: a character is 0.6 em wide and a line 1.5 em high; 1 point = 4/3 pixels.
    static constexpr double char_width_em = 0.6;
    static constexpr double line_height_em = 1.5;
    static constexpr double pixels_per_point = 4.0 / 3.0;

    std::vector<SurfaceCall> calls;

    // Changing the scale leaves the current position as it was; only `clear` or a drawing call
    // moves it.
    void set_scale(double left, double top, double right, double bottom) override
    {
        left_ = left;
        top_ = top;
        right_ = right;
        bottom_ = bottom;
        record("set_scale", {left, top, right, bottom});
    }
    double scale_left() const override { return left_; }
    double scale_top() const override { return top_; }
    double scale_width() const override { return right_ - left_; }
    double scale_height() const override { return bottom_ - top_; }
    // The absolute value keeps the result positive for a reversed scale. With the default pixel
    // scale, 10 units are 10 pixels; after set_scale(0, 0, 100, 100) on an 800-pixel-wide box, 10
    // units are 80 pixels.
    double width_in_pixels(double extent) const override { return std::abs(extent * pixel_width_ / scale_width()); }

    // Only the current position goes back, to the scale's top-left corner. The record and the
    // drawing state stay.
    void clear() override
    {
        x_ = left_;
        y_ = top_;
        record("clear", {});
    }
    // As with `box` and `filled_box`, the current position ends at the second point.
    void line(double x1, double y1, double x2, double y2, Colour colour) override
    {
        x_ = x2;
        y_ = y2;
        record("line", {x1, y1, x2, y2}, colour);
    }
    void box(double x1, double y1, double x2, double y2, Colour colour) override
    {
        x_ = x2;
        y_ = y2;
        record("box", {x1, y1, x2, y2}, colour);
    }
    void filled_box(double x1, double y1, double x2, double y2, Colour colour) override
    {
        x_ = x2;
        y_ = y2;
        record("filled_box", {x1, y1, x2, y2}, colour);
    }
    // The aspect is recorded as the fourth argument. Unlike the other shapes, the current position
    // does not move.
    void ellipse(double cx, double cy, double radius, Colour colour, double aspect = 1.0) override
    {
        record("ellipse", {cx, cy, radius, aspect}, colour);
    }

    void set_draw_width(int pixels) override
    {
        draw_width_ = pixels;
        record("set_draw_width", {double(pixels)});
    }
    int draw_width() const override { return draw_width_; }
    void set_draw_mode(DrawMode mode) override
    {
        draw_mode_ = mode;
        // set_draw_mode is not one of the coloured ops, so its line reads "set_draw_mode copy"
        // with no colour.
        record("set_draw_mode", {}, 0, mode == DrawMode::copy ? "copy" : "xor_pen");
    }
    void set_fore_colour(Colour colour) override
    {
        fore_colour_ = colour;
        record("set_fore_colour", {}, colour);
    }
    void set_fill_colour(Colour colour) override
    {
        fill_colour_ = colour;
        record("set_fill_colour", {}, colour);
    }
    void set_fill_style(FillStyle style) override
    {
        fill_style_ = style;
        record("set_fill_style", {}, 0, style == FillStyle::solid ? "solid" : "transparent");
    }

    void set_font_size(double points) override
    {
        font_size_ = points;
        record("set_font_size", {points});
    }
    double font_size() const override { return font_size_; }
    void set_current_position(double x, double y) override
    {
        x_ = x;
        y_ = y;
        record("set_current_position", {x, y});
    }
    // The position is recorded before it moves, in the current foreground colour. At the default
    // 8.25 points on a 600-pixel pixel scale, y then grows by 16.5.
    void print(const std::string& text) override
    {
        record("print", {x_, y_}, fore_colour_, text);
        x_ = left_;
        y_ += text_height(text);
    }
    double text_width(const std::string& text) const override
    {
        // With "abc" at 8.25 points: 3 × 0.6 × 8.25 × 4/3 = 19.8 pixels, which is 19.8 units on
        // the default scale and 9.9 on a scale 400 wide over 800 pixels.
        return double(text.size()) * char_width_em * font_size_ * pixels_per_point * scale_width() / pixel_width_;
    }
    double text_height(const std::string&) const override
    {
        // The text is ignored, since every line is the same height.
        return line_height_em * font_size_ * pixels_per_point * scale_height() / pixel_height_;
    }

    // State the interface does not expose.
    double current_x() const { return x_; }
    double current_y() const { return y_; }
    DrawMode draw_mode() const { return draw_mode_; }
    Colour fore_colour() const { return fore_colour_; }
    Colour fill_colour() const { return fill_colour_; }
    FillStyle fill_style() const { return fill_style_; }
    int pixel_width() const { return pixel_width_; }
    int pixel_height() const { return pixel_height_; }

    // Queries over the record.
    int count(const std::string& op) const
    {
        // Op names are matched exactly, so "box" does not count "filled_box".
        return int(std::count_if(calls.begin(), calls.end(), [&](const SurfaceCall& c) { return c.op == op; }));
    }
    std::vector<SurfaceCall> calls_of(const std::string& op) const
    {
        std::vector<SurfaceCall> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                     [&](const SurfaceCall& c) { return c.op == op; });
        return found;
    }
    std::vector<std::string> printed_texts() const
    {
        std::vector<std::string> texts;
        for (const SurfaceCall& c : calls)
            if (c.op == "print")
                texts.push_back(c.text);
        return texts;
    }
    // Every call, one per line.
    std::string log() const
    {
        std::string all;
        for (const SurfaceCall& c : calls)
            all += c.line + "\n";
        return all;
    }
    // Only the record is emptied; scale, position, colours and font size carry on.
    void forget_calls() { calls.clear(); }

private:
    static std::string number(double value)
    {
        // %g keeps six significant digits: 0.1 prints as "0.1" and 1234567 as "1.23457e+06".
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return buffer;
    }
    static std::string colour_text(Colour colour)
    {
        char buffer[16];
        // 255 prints as "#0000FF". A value wider than six hex digits prints all of its digits.
        std::snprintf(buffer, sizeof buffer, "#%06X", unsigned(colour));
        return buffer;
    }
    void record(const std::string& op, std::vector<double> args, Colour colour = 0, std::string text = {})
    {
        // Only these ops show a colour in the readable line, so set_scale and set_font_size lines
        // carry numbers alone.
        static const std::vector<std::string> coloured{
            "line", "box", "filled_box", "ellipse", "print", "set_fore_colour", "set_fill_colour"};
        std::string readable = op;
        for (double a : args)
            readable += " " + number(a);
        if (std::find(coloured.begin(), coloured.end(), op) != coloured.end())
            readable += " " + colour_text(colour);
        // Printed text is quoted. The other ops' text, the mode and fill-style names, is appended
        // bare, and an empty print text adds nothing.
        if (!text.empty())
            readable += op == "print" ? " \"" + text + "\"" : " " + text;
        calls.push_back({op, std::move(args), colour, std::move(text), std::move(readable)});
    }

    int pixel_width_;
    int pixel_height_;
    // `right_` and `bottom_` start at the pixel size in the constructor, so the first scale is one
    // unit per pixel.
    double left_ = 0, top_ = 0, right_, bottom_;
    double x_ = 0, y_ = 0;
    int draw_width_ = 1;
    DrawMode draw_mode_ = DrawMode::copy;
    Colour fore_colour_ = 0;
    Colour fill_colour_ = 0;
    FillStyle fill_style_ = FillStyle::transparent;
    // The starting font size is 8.25 points, which all text measurements use until set_font_size
    // changes it.
    double font_size_ = 8.25;
};

}  // namespace lapscope
