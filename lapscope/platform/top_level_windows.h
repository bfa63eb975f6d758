#pragma once

#include <string>
#include <vector>

namespace lapscope {

// A top-level window of the X server, as the window manager's client sees it.
struct TopLevelWindow {
    unsigned long id = 0;  // the X window id
    std::string title;     // Windows-1252
};

// The viewable top-level windows, bottom of the stacking order first; empty without an X
// display ($DISPLAY).
std::vector<TopLevelWindow> top_level_windows();

// Raises the window to the top and gives it the input focus. False without an X display or
// when the window is gone.
bool activate_window(unsigned long id);

}  // namespace lapscope
