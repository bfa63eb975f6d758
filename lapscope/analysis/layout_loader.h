#pragma once

#include <QObject>
#include <filesystem>
#include <string>

#include "lapscope/data/host/data_context.h"
#include "lapscope/data/layouts/layout_file.h"

namespace lapscope {

class Home;
struct GraphTable;

// Loads layout files into the graph table and places the graph panels and layout pictures of
// the main window; switches the single-graph view of one panel.
class LayoutLoader : public QObject {
    Q_OBJECT
public:
    LayoutLoader(Home& home, GraphTable& table);

    // `name` is a layout file's full path, "CURRENT" for the one loaded last, or empty (hides
    // every panel and picture and leaves the table alone). Does nothing while the window is
    // minimised. Ranges over x, z and distance are set from the shown laps; the frames are
    // drawn empty, the traces by the caller's redraw.
    void load_layout(const std::string& name);

    // Graph g alone over the whole graph area (g >= 0), or back to the layout it came from
    // (g == -1); then redraws everything. False, with the view as it was, when g is no graph
    // or the view's layout files cannot be written (the user is told which).
    bool toggle_single_graph(int g);

    const std::string& current_layout_file() const { return current_layout_file_; }
    const std::filesystem::path& layouts_folder() const { return layouts_folder_; }

signals:
    // Graph g's empty frame, for the graph drawing; unconnected, frames are left blank.
    void draw_graph_frame_requested(int graph);

private:
    void hide_panels_and_pictures();
    void load_file(const std::string& path);
    void place_graph(int g, const LayoutGraph& graph, int& picture);
    void show_picture(int g, int picture, const std::string& name);
    LayoutGraph table_graph(int g) const;
    // Tells the user when the file cannot be written.
    bool write_layout(const std::string& file_name, const LayoutFile& layout);
    void log_problem(const std::string& what, const std::string& problem);

    Home& home_;
    GraphTable& table_;
    DataContext context_;
    std::filesystem::path layouts_folder_;
    std::string current_layout_file_;
};

}  // namespace lapscope
