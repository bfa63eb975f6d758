#pragma once

namespace lapscope {

struct GraphPanel;

// Draws one block's histogram curve into a "HISTOGRAM" graph's panel.
void draw_histogram(GraphPanel& panel, int block);

} // namespace lapscope
