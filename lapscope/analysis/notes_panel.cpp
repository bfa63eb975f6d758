#include "lapscope/analysis/notes_panel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lapscope/analysis/graph_frame.h"
#include "lapscope/analysis/graph_panel.h"
#include "lapscope/analysis/panel_state.h"
#include "lapscope/data/notes_file.h"
#include "lapscope/data/text_basics.h"
#include "lapscope/data/word_splitter.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

// Text starts two widths of "00000" (W5) in from the left edge.
constexpr double text_indent_w5 = 2;

int colour_component(std::string_view word)
{
    const double value = number_at_start(word);
    if (!(value > 0))  // no number too
        return 0;
    return static_cast<int>(std::lround(std::min(value, 255.0)));
}

} // namespace

Colour notes_line_colour(std::string_view line)
{
    const std::vector<std::string> words = split_into_words(line);
    const auto component = [&](std::size_t word) { return word < words.size() ? colour_component(words[word]) : 0; };
    return rgb(component(1), component(2), component(3));
}

void draw_notes_panel(GraphPanel& panel, const std::string& file)
{
    NotesFile notes(panel.program_folder, file, panel.log);
    Canvas& canvas = panel.canvas;
    const KeptPanelState kept(canvas);
    canvas.set_scale_mode(ScaleMode::twips);
    canvas.set_font_size(panel.font_sizes.large);
    canvas.set_font_bold(true);
    canvas.set_font_italic(true);
    const double w5 = canvas.text_width("00000");
    const double h = canvas.text_height("0");

    int slot = 0;
    std::string line;
    while (notes.next(line)) {
        if (!line.starts_with('#'))
            ++slot;
        const double top = (slot - 1) * h + 0.5 * h;
        if (top > canvas.scale_height())
            break;  // this line and every later one would lie below the panel
        if (line.starts_with("--")) {
            const double middle = top + 0.5 * h;
            canvas.line(0, middle, canvas.scale_width(), middle, frame_colour);
        } else if (line.starts_with("#col")) {
            canvas.set_fore_colour(notes_line_colour(line));
        } else {
            canvas.set_current_position(text_indent_w5 * w5, top);
            canvas.print(line);
        }
    }
}

} // namespace lapscope
