/*
 * Computes, in twips and without touching any widget, how the main window's controls are laid out.
 * font_sizes_for_screen_width picks the shared font sizes from the screen width.
 * minimum_size_correction decides whether the window must first grow. parse_resolution_text turns
 * resolution text into numbers. place_home_controls edits a map of current rectangles in place,
 * keyed by object name. It keeps some sizes as found, such as scroll bar thickness, flick button
 * width, progress height and small button tops, and derives most positions from the timing table's
 * rectangle, so that rectangle is set first.
 */
#include "lapscope/analysis/home_placement.h"

#include <cstdlib>

#include "lapscope/analysis/control_names.h"

namespace lapscope {

FontSizes font_sizes_for_screen_width(int screen_width)
{
    // Each smaller threshold overwrites the last, so the narrowest match wins: 1024 passes both
    // the 1280 and 1024 tests and ends as {18, 10, 8}, while 1366 keeps {22, 14, 10}.
    FontSizes sizes{22, 14, 10};
    if (screen_width <= 1280)
        sizes = {20, 10, 8};
    if (screen_width <= 1024)
        sizes = {18, 10, 8};
    if (screen_width <= 800)
        sizes = {14, 10, 6};
    return sizes;
}

std::optional<WindowTwips> minimum_size_correction(const WindowTwips& window)
{
    WindowTwips corrected = window;
    // Only one edge is corrected per call; when both are too small, the height waits for the next
    // pass.
    if (window.outer_width < minimum_window_twips) {
        corrected.outer_width = minimum_window_twips;
        return corrected;
    }
    if (window.outer_height < minimum_window_twips) {
        corrected.outer_height = minimum_window_twips;
        return corrected;
    }
    return std::nullopt;
}

ScreenPixels parse_resolution_text(const std::string& text)
{
    // "1024x768" gives x = 4, so width is "1024" and height is "768". With no 'x', substr(0, npos)
    // takes the whole text and height stays empty, which atoi reads as 0.
    const auto x = text.find('x');
    const std::string width = text.substr(0, x);
    const std::string height = x == std::string::npos ? std::string() : text.substr(x + 1);
    return {std::atoi(width.c_str()), std::atoi(height.c_str())};
}

FontSizes place_home_controls(const WindowTwips& window, int screen_width, ControlRects& rects)
{
    // Proportions come from the inner size only.
    const double sw = window.inner_width;
    const double sh = window.inner_height;
    // std::map::at throws std::out_of_range if a required name is absent.
    auto& background = rects.at("homeBackground");
    auto& button_frame = rects.at("ButtonFrame");
    auto& timing = rects.at("TimingWindow");
    auto& lap_scroll = rects.at("lap_scroll");
    auto& outing_scroll = rects.at("outing_scroll");
    auto& layout_list = rects.at("LayoutList");
    auto& flick_next = rects.at(indexed_name("layoutflick", 1));
    auto& flick_previous = rects.at(indexed_name("layoutflick", 0));

    background = {0, 0, sw, sh};
    button_frame.left = 0;
    button_frame.top = 0;
    button_frame.width = sw;
    // For a 1024 by 768 pixel window (15360 by 11520 twips), the table starts at 2073.6 twips and
    // is 12794.88 twips wide.
    timing = {0.135 * sw, 0.06 * sh, 0.833 * sw, 0.175 * sh};
    lap_scroll.left = timing.left;
    lap_scroll.top = timing.top + timing.height;
    lap_scroll.width = timing.width;
    outing_scroll.left = timing.left + timing.width;
    outing_scroll.top = timing.top;
    outing_scroll.height = timing.height;
    // The list is shifted right by two flick widths; the two flick buttons then fill that gap
    // exactly, previous starting at timing.left. This assumes both flick buttons have the same
    // width.
    layout_list.left = timing.left + 2 * flick_next.width;
    layout_list.top = 0.214 * sh;
    layout_list.width = timing.width - 2 * flick_next.width;
    flick_next.left = layout_list.left - flick_next.width;
    flick_next.top = layout_list.top;
    flick_previous.left = flick_next.left - flick_previous.width;
    flick_previous.top = layout_list.top;

    const FontSizes fonts = font_sizes_for_screen_width(screen_width);

    auto& layout_label = rects.at("LBL_Layout");
    layout_label.left = timing.left;
    layout_label.top = 0.25 * sh;
    layout_label.width = timing.width;
    // The count comes from the map: the loop stops at the first missing index.
    for (int i = 0; rects.contains(indexed_name("BTN_back", i)); ++i) {
        // The group buttons form a column under the layout chooser, one step apart.
        const double y = layout_list.top + 0.04 * sh * (i + 2);
        rects.at(indexed_name("BTN_back", i)) = {0.01 * sw, y, 0.1 * sw, 0.03 * sh};
        rects.at(indexed_name("BTN_Label", i)) = {0.01 * sw, y + 0.003 * sh, 0.1 * sw, 0.03 * sh};
    }
    auto& title = rects.at("LabelTitle");
    auto& shadow = rects.at("LabelTitleShadow");
    title.left = timing.left;
    title.top = 0.006 * sh;
    title.width = timing.width;
    // A fixed 26-twip offset, not scaled with the window.
    shadow.left = title.left + 26;
    shadow.top = title.top + 26;
    shadow.width = title.width;
    // The window-edge controls keep to the inner size: whatever a window manager's frame adds
    // to the outer size is not the window's to draw on, and a box placed there cannot be read.
    auto& progress = rects.at("progressbox");
    progress.left = 100;
    progress.top = sh - progress.height - 150;
    progress.width = sw - 200;

    // The small buttons keep a right margin of their own top distance plus a fixed extra.
    const std::pair<const char*, double> right_edge_buttons[] = {
        {"BTN_Exit", 200}, {"BTN_Return", 1000}, {"BTN_Minimise", 600}};
    for (const auto& [name, extra] : right_edge_buttons) {
        auto& button = rects.at(name);
        // With sw = 15360, width 315 and top 180, Exit lands at 14665, Minimise at 14265 and
        // Return at 13865.
        button.left = sw - button.width - button.top - extra;
    }
    return fonts;
}

}  // namespace lapscope
