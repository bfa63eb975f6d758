#pragma once

#include <map>
#include <optional>
#include <string>

namespace lapscope {

// A control's position and size in twips (15 twips per pixel).
struct TwipRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TwipRect&) const = default;
};

// Positions of the main window's controls, keyed by object name ("TimingWindow", "BTN_back_3").
using ControlRects = std::map<std::string, TwipRect>;

// The main window's size in twips: inner (drawing area) and outer (with its frame).
struct WindowTwips {
    double inner_width = 0;
    double inner_height = 0;
    double outer_width = 0;
    double outer_height = 0;
};

// The three shared font sizes, in points, chosen from the screen width.
struct FontSizes {
    int title = 22;
    int large = 14;
    int small = 10;
    bool operator==(const FontSizes&) const = default;
};

struct ScreenPixels {
    int width = 0;
    int height = 0;
};

// The smallest outer size, in twips, the main window accepts on either edge.
constexpr double minimum_window_twips = 7000;

FontSizes font_sizes_for_screen_width(int screen_width);

// The outer size the window must be given before any placement, when one edge is too small:
// the width is corrected first, the height only once the width is large enough.
std::optional<WindowTwips> minimum_size_correction(const WindowTwips& window);

// Width and height read back from a screen resolution text such as "1024x768"; a part that is
// not a number reads as 0.
ScreenPixels parse_resolution_text(const std::string& text);

// Places the fixed controls for a new window size, in the order the window places them, and
// returns the font sizes for the screen width. Every control the placement moves must be in
// `rects` with its current position; the group buttons are all "BTN_back_i" entries from 0 on.
FontSizes place_home_controls(const WindowTwips& window, int screen_width, ControlRects& rects);

}  // namespace lapscope
