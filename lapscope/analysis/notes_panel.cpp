/*
 * Reads a whole notes file and prints it into a panel in bold italic, measured in twips. The font
 * is shrunk, down to the panel's small size, until the widest printed line fits. KeptPanelState
 * puts the panel's scale, font and colour back on return. "#col" lines change the text colour,
 * "--" lines draw a rule, and lines starting with "#" share the slot of the line before.
 */
#include "lapscope/analysis/notes_panel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lapscope/analysis/graph_frame.h"
#include "lapscope/analysis/graph_panel.h"
#include "lapscope/analysis/panel_state.h"
#include "lapscope/data/layouts/notes_file.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/word_splitter.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

// Text starts two widths of "00000" (W5) in from the left edge.
constexpr double text_indent_w5 = 2;
// Room kept between the longest line and the panel's right edge, in twips.
constexpr double right_gap_twips = 60;

int colour_component(std::string_view word)
{
    // Zero, negative and NaN all fail this test and give 0; larger values are capped and rounded,
    // so "300" gives 255 and "12.6" gives 13.
    const double value = number_at_start(word);
    if (!(value > 0))  // no number too
        return 0;
    return static_cast<int>(std::lround(std::min(value, 255.0)));
}

}  // namespace

Colour notes_line_colour(std::string_view line)
{
    const std::vector<std::string> words = split_into_words(line);
    // Word 0 is "#col" itself, so words 1 to 3 give red, green and blue.
    const auto component = [&](std::size_t word) { return word < words.size() ? colour_component(words[word]) : 0; };
    return rgb(component(1), component(2), component(3));
}

namespace {

bool prints_text(const std::string& line)
{
    return !line.starts_with("--") && !line.starts_with("#col");
}

// The largest font up to `points` in which every printed line, indented, fits the panel's width.
double fitting_font_size(Canvas& canvas, const std::vector<std::string>& lines, double points, double smallest)
{
    canvas.set_font_size(points);
    double widest = 0;
    for (const std::string& line : lines)
        if (prints_text(line))
            widest = std::max(widest, canvas.text_width(line));
    // Widths are measured at `points` and the size is scaled by the ratio. For example, a scale
    // width of 3000 and a needed width of 4000 at 12 points give 9 points, unless `smallest` is
    // larger.
    const double needed = text_indent_w5 * canvas.text_width("00000") + widest + right_gap_twips;
    if (needed <= canvas.scale_width())
        return points;
    return std::max(smallest, points * canvas.scale_width() / needed);
}

}  // namespace

void draw_notes_panel(GraphPanel& panel, const std::string& file)
{
    NotesFile notes(panel.program_folder, file, panel.log);
    std::vector<std::string> lines;
    // The whole file is read first because the font size depends on every line.
    for (std::string line; notes.next(line);)
        lines.push_back(std::move(line));

    Canvas& canvas = panel.canvas;
    const KeptPanelState kept(canvas);
    // Twips mode keeps right_gap_twips and the measured widths in the same unit.
    canvas.set_scale_mode(ScaleMode::twips);
    canvas.set_font_bold(true);
    canvas.set_font_italic(true);
    canvas.set_font_size(fitting_font_size(canvas, lines, panel.font_sizes.large, panel.font_sizes.small));
    const double w5 = canvas.text_width("00000");
    const double h = canvas.text_height("0");

    int slot = 0;
    for (const std::string& line : lines) {
        // Lines starting with "#" do not advance the slot, so they print over the previous line;
        // such a line at the very start has slot 0 and a top half a line above the panel.
        if (!line.starts_with('#'))
            ++slot;
        // Slot 1 starts half a line down: top = (slot - 1) * h + h / 2.
        const double top = (slot - 1) * h + 0.5 * h;
        if (top > canvas.scale_height())
            break;  // this line and every later one would lie below the panel
        if (line.starts_with("--")) {
            // The rule runs through the middle of its slot, across the full width.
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

}  // namespace lapscope
