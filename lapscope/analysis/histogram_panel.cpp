#include "lapscope/analysis/histogram_panel.h"

#include "lapscope/analysis/graph_panel.h"

namespace lapscope {

// Histogram panels show their frame only, for now.
void draw_histogram(GraphPanel&, int) {}

} // namespace lapscope
