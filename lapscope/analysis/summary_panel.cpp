#include "lapscope/analysis/summary_panel.h"

#include "lapscope/analysis/graph_panel.h"

namespace lapscope {

// Summary panels show their frame only, for now.
void draw_summary(GraphPanel&, int) {}

} // namespace lapscope
