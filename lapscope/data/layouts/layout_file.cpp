/*
 * Turns layout text into a LayoutFile and back. parse_layout_text reads two lines, a graph count
 * and then that many graphs through read_graph. It stops at the first graph that ends early,
 * keeping the graphs read before it. A count problem is replaced by a later "ends early" problem,
 * and a malformed field is reported only when no other problem was. layout_file_text writes the
 * same field order, with an empty separator line before each graph.
 */
#include "lapscope/data/layouts/layout_file.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "lapscope/data/layouts/layout_fields.h"

namespace lapscope {

namespace {

std::optional<LayoutGraph> read_graph(LayoutFieldReader& reader)
{
    LayoutGraph graph;
    // The separator line's content is ignored.
    const auto separator = reader.line();
    const auto x_channel = reader.text_field();
    const auto y_channel = reader.text_field();
    const auto options = reader.text_field();
    const auto x_min = reader.number_field();
    const auto x_max = reader.number_field();
    const auto y_min = reader.number_field();
    const auto y_max = reader.number_field();
    const auto equal_axes = reader.flag_field();
    const auto left = reader.number_field();
    const auto right = reader.number_field();
    const auto top = reader.number_field();
    const auto bottom = reader.number_field();
    // The last field is read last: when it is there, every field before it is too.
    if (!separator || !bottom)
        return std::nullopt;
    return LayoutGraph{*x_channel, *y_channel,  *options,
                       *x_min,     *x_max,      *y_min,
                       *y_max,     *equal_axes, GraphBox{*left, *right, *top, *bottom}};
}

// The graph count as a whole number of graphs the table can hold.
int graph_count_of(double count, std::string& problem)
{
    // Above max_graphs, 21 graphs are read and any later text is ignored. Other counts are
    // rounded, e.g. 2.6 gives 3 graphs and 0.4 none.
    if (count > max_graphs) {
        problem = "names more than " + std::to_string(max_graphs) + " graphs";
        return max_graphs;
    }
    if (count < 0) {
        problem = "has a negative graph count";
        return 0;
    }
    return static_cast<int>(std::lround(count));
}

std::string plain_number(double value)
{
    // to_chars would write -0 as "-0".
    if (value == 0)
        return "0";  // also for -0
    char buffer[32];
    // to_chars gives the shortest text that reads back to the same double. It may use exponent
    // form such as "1e-07", which number_field accepts.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string quoted(const std::string& text)
{
    // Nothing inside the text is escaped, so a double quote in it would end the quoted field early
    // on reading.
    return '"' + text + '"';
}

}  // namespace

LayoutFile parse_layout_text(std::string_view text)
{
    LayoutFile layout;
    LayoutFieldReader reader(text);
    const auto name = reader.line();
    const auto description = reader.line();
    const auto count = reader.number_field();
    // A text that ends before these lines leaves them empty.
    layout.name = name.value_or("");
    layout.description = description.value_or("");
    if (!count) {
        layout.problem = "ends before the graph count";
        return layout;
    }
    const int graph_count = graph_count_of(*count, layout.problem);
    for (int g = 0; g < graph_count; ++g) {
        auto graph = read_graph(reader);
        if (!graph) {
            layout.problem = "ends early, in graph " + std::to_string(g + 1);
            return layout;
        }
        layout.graphs.push_back(std::move(*graph));
    }
    if (layout.problem.empty() && reader.saw_malformed_field())
        layout.problem = "holds a malformed field";
    return layout;
}

std::string layout_file_text(const LayoutFile& layout)
{
    const std::string line_end = "\r\n";
    // The count written is the number of graphs held, with no cap at max_graphs.
    std::string text = layout.name + line_end + layout.description + line_end + std::to_string(layout.graphs.size()) +
                       line_end;
    for (const LayoutGraph& graph : layout.graphs) {
        // This empty line is the separator that read_graph consumes with reader.line().
        text += line_end;
        text += quoted(graph.x_channel) + ',' + quoted(graph.y_channel) + ',' + quoted(graph.options) + line_end;
        text += plain_number(graph.x_min) + ',' + plain_number(graph.x_max) + ',' + plain_number(graph.y_min) + ',' +
                plain_number(graph.y_max) + ',' + (graph.equal_axes ? "#TRUE#" : "#FALSE#") + line_end;
        text += plain_number(graph.box.left) + ',' + plain_number(graph.box.right) + ',' + plain_number(graph.box.top) +
                ',' + plain_number(graph.box.bottom) + line_end;
    }
    return text;
}

}  // namespace lapscope
