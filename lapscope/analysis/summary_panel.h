#pragma once

namespace lapscope {

struct GraphPanel;

// Draws one block's value column (and, while none is drawn yet, the row labels) into a
// "SUMMARY" graph's panel; raises the panel's items_drawn for a column it draws.
void draw_summary(GraphPanel& panel, int block);

} // namespace lapscope
