#pragma once

#include <string>

namespace lapscope {

struct GraphPanel;

// Prints the notes file `file` of the layouts folder into a notes graph's panel.
void draw_notes_panel(GraphPanel& panel, const std::string& file);

} // namespace lapscope
