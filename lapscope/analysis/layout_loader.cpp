/*
 * Reads a layout file into the shared graph table, places each graph's panel in the main window,
 * and shows a picture in place of any graph whose options name a "BMP" file. Empty frames are then
 * requested through draw_graph_frame_requested. load_layout remembers the file it was given, so
 * "CURRENT" reloads it. toggle_single_graph writes two layout files into the layouts folder, the
 * table as it stands and one graph over the whole area, and loads one or the other. After every
 * graph is placed, ranges over x, z and distance are overwritten from the shown laps.
 */
#include "lapscope/analysis/layout_loader.h"

#include <QLabel>
#include <QPixmap>

#include "lapscope/analysis/graph_area.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/graph_titles.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/qt_path.h"
#include "lapscope/analysis/shown_lap_ranges.h"
#include "lapscope/analysis/twip_geometry.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/folder_file.h"
#include "lapscope/data/base/program_folders.h"
#include "lapscope/data/base/replace_file.h"
#include "lapscope/data/layouts/layout_folder.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

// Written by toggle_single_graph next to the user's layouts; reloading it restores the table as it
// was before the single-graph view.
constexpr char revert_layout_name[] = "_revert_layout.ini";
constexpr char single_layout_name[] = "_single_layout.ini";

}  // namespace

LayoutLoader::LayoutLoader(Home& home, GraphTable& table)
    : home_(home)
    , table_(table)
    , context_(home.data_context())
    , layouts_folder_(ProgramFolders(context_.program_folder).layouts())
{
}

void LayoutLoader::load_layout(const std::string& name)
{
    if (home_.isMinimized())
        return;
    // Any name other than "CURRENT", empty included, replaces the remembered file; an empty one
    // then hides everything and returns with graph_count untouched.
    current_layout_file_ = name == "CURRENT" ? current_layout_file_ : name;
    // Panels are hidden first, so any panel the new layout does not name stays hidden.
    hide_panels_and_pictures();
    if (current_layout_file_.empty())
        return;
    load_file(current_layout_file_);
}

void LayoutLoader::hide_panels_and_pictures()
{
    HomeControls& c = home_.controls();
    // Loops over max_graphs rather than graph_count, so panels left over from a longer earlier
    // layout are hidden too.
    for (int g = 0; g < max_graphs; ++g) {
        c.graph1[g]->hide();
        c.graph1[g]->clear();
    }
    for (QLabel* picture : c.image1)
        picture->hide();
}

void LayoutLoader::load_file(const std::string& path)
{
    const std::optional<LayoutFile> read = read_layout_file(path, context_.log);
    // Every panel is already hidden, so a file that cannot be read shows nothing; the description
    // label keeps its old text.
    if (!read) {
        table_.graph_count = 0;
        return;
    }
    const LayoutFile& layout = *read;
    home_.controls().layout_label->setText(to_qstring(layout.description));

    table_.graph_count = static_cast<int>(layout.graphs.size());
    // place_graph increments this before using it, so the first picture gets slot 0. Afterwards it
    // is the picture count minus one: with a limit of 4 and five pictures it ends at 4, and that
    // is logged.
    int picture = -1;
    for (int g = 0; g < table_.graph_count; ++g)
        place_graph(g, layout.graphs[g], picture);
    if (picture >= max_layout_pictures)
        log_problem("Layout file " + path, "names more than " + std::to_string(max_layout_pictures) + " pictures");

    // Must follow place_graph, which copies the file's ranges; this then replaces them for x, z
    // and distance graphs.
    apply_shown_lap_ranges(table_, shown_lap_ranges(context_.store));
    for (int g = 0; g < table_.graph_count; ++g)
        emit draw_graph_frame_requested(g);
}

void LayoutLoader::place_graph(int g, const LayoutGraph& graph, int& picture)
{
    // A "time" graph is kept as a distance graph, so it also receives the distance range.
    table_.graph_x_channel[g] = graph.x_channel == "time" ? "distance" : graph.x_channel;
    table_.graph_y_channel[g] = graph.y_channel;
    table_.graph_x_min[g] = graph.x_min;
    table_.graph_x_max[g] = graph.x_max;
    table_.graph_y_min[g] = graph.y_min;
    table_.graph_y_max[g] = graph.y_max;
    table_.graph_equal_axes[g] = graph.equal_axes;
    table_.graph_box[g] = graph.box;
    // Option fields such as "BMP" are read from this text padded with one blank on each side.
    table_.graph_options[g] = ' ' + graph.options + ' ';

    HomeControls& c = home_.controls();
    Canvas* panel = c.graph1[g];
    // The graph area is worked out in twips from the window's pixel size; panel_rect places the
    // graph's box inside it and pixel_rect turns the result back into pixels.
    const GraphArea area = graph_area(home_.width() * twips_per_pixel, home_.height() * twips_per_pixel);
    panel->setGeometry(pixel_rect(panel_rect(area, graph.box)));
    panel->show();
    // The panel is lowered first and the background after it, so the background ends up beneath
    // every panel.
    panel->lower();
    c.home_background->lower();

    const std::string picture_name = get_field_value(table_.graph_options[g], "BMP");
    if (!picture_name.empty()) {
        ++picture;
        panel->hide();
        show_picture(g, picture, picture_name);
    }

    const GraphTitles titles = graph_titles(table_.graph_options[g], table_.graph_x_channel[g],
                                            table_.graph_y_channel[g], context_.translator);
    table_.graph_title[g] = titles.left;
    table_.graph_title_right[g] = titles.right;
}

void LayoutLoader::show_picture(int g, int picture, const std::string& name)
{
    // Pictures past the label count are skipped here; load_file logs the overflow once.
    if (picture >= max_layout_pictures)
        return;
    QLabel* image = home_.controls().image1[picture];
    // Copies the panel geometry that place_graph has just set, so that geometry must be set before
    // this call.
    image->setGeometry(home_.controls().graph1[g]->geometry());
    image->setScaledContents(true);
    QPixmap pixmap;
    // A name leading outside the layouts folder is refused. In either failure the empty pixmap is
    // still set and shown, so a picture from an earlier layout is cleared.
    const auto file = file_inside_folder(layouts_folder_, name);
    if (!file)
        log_problem("Layout picture " + name, "is not a file inside the layouts folder");
    else if (!pixmap.load(qt_path(*file)))
        log_problem("Layout picture " + file->string(), "is missing or unreadable");
    image->setPixmap(pixmap);
    image->show();
    home_.pump_messages();
}

// Reads graph g back in LayoutGraph field order, with the padded options, the time-to-distance
// channel change and the ranges from the shown laps as they now stand.
LayoutGraph LayoutLoader::table_graph(int g) const
{
    return {table_.graph_x_channel[g], table_.graph_y_channel[g],  table_.graph_options[g],
            table_.graph_x_min[g],     table_.graph_x_max[g],      table_.graph_y_min[g],
            table_.graph_y_max[g],     table_.graph_equal_axes[g], table_.graph_box[g]};
}

bool LayoutLoader::toggle_single_graph(int g)
{
    const std::filesystem::path revert_file = layouts_folder_ / revert_layout_name;
    const std::filesystem::path single_file = layouts_folder_ / single_layout_name;
    // If the revert file cannot be read, the table is left with no graphs, yet this still redraws
    // and returns true.
    if (g == -1) {
        load_layout(revert_file.string());
    } else {
        // Any other negative or out-of-range g returns before anything is written or hidden.
        if (g < 0 || g >= table_.graph_count)
            return false;
        LayoutFile current{"current layout", "", {}, {}};
        for (int i = 0; i < table_.graph_count; ++i)
            current.graphs.push_back(table_graph(i));
        LayoutGraph alone = table_graph(g);
        alone.box = GraphBox{0, 1, 0, 1};
        const LayoutFile single{"single graph layout", "", {alone}, {}};
        // The revert file is written first. A failure in either write returns before any loading,
        // so the view stays as it was, although the revert file may already have been replaced.
        if (!write_layout(revert_layout_name, current) || !write_layout(single_layout_name, single))
            return false;
        // This becomes current_layout_file_, so a later "CURRENT" reloads the single-graph view.
        load_layout(single_file.string());
    }
    // load_layout draws only empty frames; this draws the traces.
    home_.redraw_all_data();
    return true;
}

bool LayoutLoader::write_layout(const std::string& file_name, const LayoutFile& layout)
{
    const std::filesystem::path path = layouts_folder_ / file_name;
    // replace_file yields failure text when it fails and nothing when it succeeds.
    if (const auto failure = replace_file(path, layout_file_text(layout))) {
        log_problem("Layout file " + path.string(), "could not be written: " + *failure);
        home_.message_box("The single-graph view needs a layout file that cannot be written:\r\n" + shown_path(path) +
                              "\r\n" + *failure + "\r\nThe program folder must be writable by you.",
                          MessageIcon::exclamation, MessageButtons::ok);
        return false;
    }
    return true;
}

void LayoutLoader::log_problem(const std::string& what, const std::string& problem)
{
    context_.log.debug_log(what + " " + problem);
}

}  // namespace lapscope
