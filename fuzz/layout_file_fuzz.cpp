// Layout files (*.lay): any content must read without crash, hang or overrun, and what was read
// must come back the same through the program's own written form.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lapscope/data/layouts/layout_file.h"

namespace {

// The written form quotes every text, so a text holding a quote cannot come back.
bool writable(const lapscope::LayoutGraph& graph)
{
    for (const std::string* text : {&graph.x_channel, &graph.y_channel, &graph.options})
        if (text->find('"') != std::string::npos)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lapscope::LayoutFile layout = lapscope::parse_layout_text(text);
    if (layout.graphs.size() > static_cast<std::size_t>(lapscope::max_graphs))
        __builtin_trap();
    std::erase_if(layout.graphs, [](const lapscope::LayoutGraph& graph) { return !writable(graph); });
    layout.name = "current layout";
    layout.description.clear();
    const lapscope::LayoutFile again = lapscope::parse_layout_text(lapscope::layout_file_text(layout));
    if (!again.problem.empty() || again.graphs != layout.graphs)
        __builtin_trap();
    return 0;
}
