#include <utility>

#include "lapscope/analysis/graph_renderer.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/graph_zoom.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/layout_loader.h"
#include "lapscope/platform/key_codes.h"

namespace lapscope {

namespace {

// Enter shows the zoom window with this much of its own width round it.
constexpr double applied_window_margin = 1.2;

}  // namespace

void GraphZoom::key_up(int g, int key_code)
{
    if (!is_graph(g))
        return;
    switch (key_code) {
    case key_enter:
        apply_zoom_window(g);
        break;
    case key_right:
        move_zoom_window(g, 1);
        break;
    case key_left:
        move_zoom_window(g, -1);
        break;
    case key_backspace:
        zoom_.zoom_channel.clear();
        redraw_all_from(g);
        break;
    case key_space:
        // Reloading the layout undoes every zoom.
        zoom_.zoom_channel.clear();
        layouts_.load_layout("CURRENT");
        home_.redraw_all_data();
        break;
    default:
        break;
    }
}

void GraphZoom::apply_zoom_window(int g)
{
    const std::string channel = std::exchange(zoom_.zoom_channel, std::string());
    const double half = (zoom_.zoom_to - zoom_.zoom_from) / 2 * applied_window_margin;
    // Without a pending window no graph's range changes.
    if (!channel.empty())
        for (int i = 0; i < table_.graph_count; ++i)
            if (table_.graph_x_channel[i] == channel)
                set_x_range(i, zoom_.zoom_centre - half, zoom_.zoom_centre + half);
    redraw_all_from(g);
}

// Moves the window by a quarter of its width for each of `quarters`.
void GraphZoom::move_zoom_window(int g, double quarters)
{
    const double step = (zoom_.zoom_to - zoom_.zoom_from) / 4 * quarters;
    zoom_.zoom_from += step;
    zoom_.zoom_to += step;
    zoom_.zoom_centre += step;
    redraw_all_from(g);
}

}  // namespace lapscope
