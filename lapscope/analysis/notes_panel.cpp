#include "lapscope/analysis/notes_panel.h"

#include "lapscope/analysis/graph_panel.h"

namespace lapscope {

// Notes panels show their frame only, for now.
void draw_notes_panel(GraphPanel&, const std::string&) {}

} // namespace lapscope
