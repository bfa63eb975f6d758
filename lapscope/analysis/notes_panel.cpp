#include "lapscope/analysis/notes_panel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "lapscope/analysis/graph_frame.h"
#include "lapscope/analysis/graph_panel.h"
#include "lapscope/analysis/panel_state.h"
#include "lapscope/data/debug_log.h"
#include "lapscope/data/folder_file.h"
#include "lapscope/data/text_basics.h"
#include "lapscope/data/text_lines.h"
#include "lapscope/data/word_splitter.h"
#include "lapscope/platform/canvas.h"

namespace lapscope {

namespace {

// No panel shows more of a line than this.
constexpr std::size_t max_printed_line = 1000;
// Text starts two widths of "00000" (W5) in from the left edge.
constexpr double text_indent_w5 = 2;

int colour_component(std::string_view word)
{
    const double value = number_at_start(word);
    if (!(value > 0))  // no number too
        return 0;
    return static_cast<int>(std::lround(std::min(value, 255.0)));
}

// The notes file `file` names, or nothing (noted in the debug log) when it cannot be read.
std::optional<std::filesystem::path> readable_notes_file(GraphPanel& panel, const std::string& file)
{
    const std::optional<std::filesystem::path> path = file_inside_folder(panel.program_folder / "layouts", file);
    if (!path) {
        panel.log.debug_log("Notes file " + file + " is not a file inside the layouts folder");
        return std::nullopt;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(*path, error)) {
        panel.log.debug_log("Notes file " + path->string() + " is missing or unreadable");
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    if (error || size > max_notes_file_bytes) {
        panel.log.debug_log("Notes file " + path->string() + " is too large for notes");
        return std::nullopt;
    }
    return path;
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
    const std::optional<std::filesystem::path> path = readable_notes_file(panel, file);
    if (!path)
        return;
    TextLineReader reader(*path);
    if (!reader.is_open()) {
        panel.log.debug_log("Notes file " + path->string() + " is missing or unreadable");
        return;
    }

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
    while (reader.next(line)) {
        line = line.substr(0, std::min(line.find("//"), max_printed_line));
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
