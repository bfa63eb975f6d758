/*
 * Tests reading and writing layout files. LayoutFieldReader splits comma-separated text into text,
 * number and flag fields line by line, and parse_layout_text uses those fields to build a
 * LayoutFile from a name, a description, a graph count and four lines per graph. layout_file_text
 * writes the same form back, and a broken file keeps the graphs read before the fault while naming
 * the fault in `problem`. file_inside_folder is tested for resolving relative names only while
 * they stay inside a folder.
 */
#include "lapscope/data/layouts/layout_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lapscope/data/base/folder_file.h"
#include "lapscope/data/layouts/layout_fields.h"

namespace lapscope {
namespace {

// Builds the header the parser expects, with CRLF line ends: name, description, then the graph
// count. The graph lines follow it. In these tests each graph is a blank line, a line of two
// channels and the options, five numbers ending in a flag, and four numbers.
std::string layout_text(const std::string& count, const std::vector<std::string>& graph_lines)
{
    std::string text = "name\r\ndescription\r\n" + count + "\r\n";
    for (const std::string& line : graph_lines)
        text += line + "\r\n";
    return text;
}

TEST(LayoutFields, FollowTheReadingRules)
{
    // Unquoted text is trimmed. Quoted text keeps its commas, and whatever follows the closing
    // quote up to the comma is dropped. A quote never closed runs to the end of the line.
    LayoutFieldReader reader("  plain text  ,\"a, quoted\" ignored,  \"no end\r\n"
                             " 1.5e2 ,-3,+4,,.5\r\n"
                             "#TRUE#,#FALSE#,0,-2,\r\n");
    EXPECT_EQ(reader.text_field(), "plain text");
    EXPECT_EQ(reader.text_field(), "a, quoted");
    EXPECT_EQ(reader.text_field(), "no end");
    EXPECT_TRUE(reader.saw_malformed_field());  // the quote was not closed
    // Number fields accept blanks around them, exponents, signs and a leading dot: " 1.5e2 " reads
    // as 150.
    EXPECT_EQ(reader.number_field(), 150.0);
    EXPECT_EQ(reader.number_field(), -3.0);
    EXPECT_EQ(reader.number_field(), 4.0);
    // An empty field between two commas reads as 0.
    EXPECT_EQ(reader.number_field(), 0.0);  // empty
    EXPECT_EQ(reader.number_field(), 0.5);
    // "#TRUE#" is true, "#FALSE#" and 0 are false, and -2 is true as a nonzero number.
    EXPECT_EQ(reader.flag_field(), true);
    EXPECT_EQ(reader.flag_field(), false);
    EXPECT_EQ(reader.flag_field(), false);
    EXPECT_EQ(reader.flag_field(), true);
    EXPECT_EQ(reader.flag_field(), false);  // empty
    // Once every line is used up, both fields and lines read as nullopt.
    EXPECT_EQ(reader.number_field(), std::nullopt);
    EXPECT_EQ(reader.line(), std::nullopt);
}

TEST(LayoutFields, ANumberEndsAtABlankAndAShortLineGoesOnOnTheNext)
{
    // For numbers a blank ends a field as a comma does, and a lone \r ends a line as \n does. Here
    // line() returns the rest of the line after "4".
    LayoutFieldReader reader("1 2,3\n4\rrest of line\n");
    EXPECT_EQ(reader.number_field(), 1.0);
    EXPECT_EQ(reader.number_field(), 2.0);
    EXPECT_EQ(reader.number_field(), 3.0);
    EXPECT_EQ(reader.number_field(), 4.0);
    EXPECT_EQ(reader.line(), "rest of line");
}

TEST(LayoutFields, MalformedNumbersReadAsZero)
{
    // Every text here is either not a number, carries trailing characters, names a special value
    // or overflows a double as "1e999" does; each reads as zero and sets the malformed flag.
    for (const char* text : {"abc", "1.2.3", "nan", "inf", "1e", "1e999", "--1", "."}) {
        LayoutFieldReader reader(text);
        EXPECT_EQ(reader.number_field(), 0.0) << text;
        EXPECT_TRUE(reader.saw_malformed_field()) << text;
    }
}

TEST(LayoutFile, ReadsEveryFieldOfAGraph)
{
    // The quoted channel loses its quotes, the unquoted "velocity " is trimmed, and the quoted
    // options keep their inner blanks.
    const LayoutFile layout = parse_layout_text(layout_text("1", {"", "\"time\",velocity , \" DOTS \"",
                                                                  "0,1000,-5,250.5,#TRUE#", "0, 0.5, 0.25,1"}));
    EXPECT_EQ(layout.name, "name");
    EXPECT_EQ(layout.description, "description");
    EXPECT_EQ(layout.problem, "");
    ASSERT_EQ(layout.graphs.size(), 1u);
    EXPECT_EQ(layout.graphs[0],
              (LayoutGraph{"time", "velocity", " DOTS ", 0, 1000, -5, 250.5, true, {0, 0.5, 0.25, 1}}));
}

TEST(LayoutFile, AnOptionFieldWithCommasLoadsOnlyWhenQuoted)
{
    const std::vector<std::string> rest{"0,1000,0,1,#FALSE#", "0,1,0,1"};
    auto graph_lines = [&](const std::string& channel_line) {
        std::vector<std::string> lines{"", channel_line};
        lines.insert(lines.end(), rest.begin(), rest.end());
        return lines;
    };
    // Quoted, the commas stay inside the options and the following number line still parses, so
    // x_max is 1000.
    const LayoutFile quoted =
        parse_layout_text(layout_text("1", graph_lines("distance,x,\"ZVALUE=(velocity,0,200) DOTS\"")));
    ASSERT_EQ(quoted.graphs.size(), 1u);
    EXPECT_EQ(quoted.graphs[0].options, "ZVALUE=(velocity,0,200) DOTS");
    EXPECT_EQ(quoted.graphs[0].x_max, 1000);

    const LayoutFile unquoted = parse_layout_text(layout_text("1",
                                                              graph_lines("distance,x,ZVALUE=(velocity,0,200) DOTS")));
    ASSERT_EQ(unquoted.graphs.size(), 1u);
    // Unquoted, the options field stops at its first comma, and the leftover text fills the fields
    // that follow, which records a problem.
    EXPECT_EQ(unquoted.graphs[0].options, "ZVALUE=(velocity");
    EXPECT_NE(unquoted.problem, "");  // the rest of the line lands in the number fields
}

TEST(LayoutFile, KeepsWhatItCanOfABrokenFile)
{
    const std::vector<std::string> graph{"", "distance,velocity,", "0,1000,0,200,0", "0,1,0,1"};
    auto graphs = [&](int count) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i)
            lines.insert(lines.end(), graph.begin(), graph.end());
        return lines;
    };
    struct Case {
        std::string text;
        std::size_t graphs;
        std::string problem;
    };
    // Covers a cut-off header, a count larger than the graphs present, a short last line, a count
    // over the 21-graph limit (the first 21 are kept), a negative count, and a non-numeric field
    // (the graph is kept but reported). It also covers a clean file and one without its final line
    // end.
    const Case cases[] = {
        {"", 0, "ends before the graph count"},
        {"name\r\ndescription\r\n", 0, "ends before the graph count"},
        {layout_text("3", graphs(2)), 2, "ends early, in graph 3"},
        {layout_text("1", {"", "distance,velocity,", "0,1000,0,200,0", "0,1,0"}), 0, "ends early, in graph 1"},
        {layout_text("25", graphs(25)), 21, "names more than 21 graphs"},
        {layout_text("-2", graphs(1)), 0, "has a negative graph count"},
        {layout_text("1", {"", "distance,velocity,", "0,lots,0,200,0", "0,1,0,1"}), 1, "holds a malformed field"},
        {layout_text("2", graphs(2)), 2, ""},
        {layout_text("1", graphs(1)).substr(0, layout_text("1", graphs(1)).size() - 2), 1, ""},  // no last line end
    };
    for (const Case& c : cases) {
        const LayoutFile layout = parse_layout_text(c.text);
        EXPECT_EQ(layout.graphs.size(), c.graphs) << c.text;
        EXPECT_EQ(layout.problem, c.problem) << c.text;
    }
}

TEST(LayoutFile, WritesTheProgramsOwnFormAndReadsItBack)
{
    const LayoutFile layout{"single graph layout",
                            "",
                            {{"distance", "velocity", " DOTS ", -100, 1100, -0.5, 2e20, false, {0, 1, 0, 1}},
                             {"x", "z", "", -1800, 1800, 0, 0, true, {0.25, 0.75, -0.125, 1.5}}},
                            ""};
    // Writing quotes every text field, prints 2e20 as "2e+20", and writes the flag as #TRUE# or
    // #FALSE#.
    const std::string text = layout_file_text(layout);
    EXPECT_EQ(text, "single graph layout\r\n\r\n2\r\n"
                    "\r\n\"distance\",\"velocity\",\" DOTS \"\r\n-100,1100,-0.5,2e+20,#FALSE#\r\n0,1,0,1\r\n"
                    "\r\n\"x\",\"z\",\"\"\r\n-1800,1800,0,0,#TRUE#\r\n0.25,0.75,-0.125,1.5\r\n");
    const LayoutFile read = parse_layout_text(text);
    EXPECT_EQ(read.problem, "");
    // Only the graphs are compared here; the text check above already fixes the name and
    // description.
    EXPECT_EQ(read.graphs, layout.graphs);
}

TEST(FolderFile, KeepsNamesInsideTheFolder)
{
    // Both slash kinds separate parts, and "." parts are dropped. Empty names, "." on its own,
    // names that climb above the folder, rooted names and drive-letter names all give nullopt.
    const std::filesystem::path folder = "/program/layouts";
    EXPECT_EQ(file_inside_folder(folder, "pic.bmp"), folder / "pic.bmp");
    EXPECT_EQ(file_inside_folder(folder, "cars\\pic.bmp"), folder / "cars" / "pic.bmp");
    EXPECT_EQ(file_inside_folder(folder, "./pic.bmp"), folder / "pic.bmp");
    for (const char* outside : {"", "..", "../pic.bmp", "cars/../../pic.bmp", "..\\pic.bmp", "/etc/passwd", "\\pic.bmp",
                                "C:\\pic.bmp", "C:pic.bmp", "."})
        EXPECT_EQ(file_inside_folder(folder, outside), std::nullopt) << outside;
}

}  // namespace
}  // namespace lapscope
