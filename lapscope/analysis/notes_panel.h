#pragma once

#include <string>
#include <string_view>

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

struct GraphPanel;

// The text colour a "#col" notes line sets: its second, third and fourth words as red, green
// and blue; a missing word gives 0, values are kept within 0 .. 255.
Colour notes_line_colour(std::string_view line);

// Prints the notes file `file` of the layouts folder into a notes graph's panel, one line a
// slot: "//" starts a comment, "--" draws a rule, "#col r g b" sets the text colour, other
// lines starting with "#" print over the line before. A name that leads outside the layouts
// folder, a missing, unreadable or oversized file prints nothing and is noted in the debug log.
void draw_notes_panel(GraphPanel& panel, const std::string& file);

}  // namespace lapscope
