#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lapscope/data/base/program_folders.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/laps/dialog_boxes.h"
#include "lapscope/laps/lap_header.h"
#include "lapscope/laps/lap_table.h"

class QComboBox;
class QLabel;
class QScrollBar;
class QToolButton;

namespace lapscope {

class Canvas;

// The lap library window `LapBrowser`: a drawn table of the lap files in the program folder's
// Laps folder, filtered by circuit, driver, team and date, sorted by lap time; it loads a lap
// (with the track's reference lap and delta times) or deletes a lap file. One object serves
// every opening, so the selection and the last header read survive closing.
class LapBrowser : public QDialog {
    Q_OBJECT
public:
    static constexpr int row_height = 200;         // twips
    static constexpr int filtered_out = -9999999;  // row centre of a row the filters hide

    explicit LapBrowser(DataContext context, QWidget* owner = nullptr);

    // Loads the window (fills the table from the Laps folder) and shows it modally.
    void show_modally();
    // The window load: scans the folder, sorts, fills the filters and draws the list.
    void load_window();

    // Actions of the window's controls, also reachable by their clicks.
    void load_selected_lap();  // double-click on the list
    void delete_selected_lap();
    void close_browser();

    DialogBoxes& dialog_boxes() { return boxes_; }
    const LapTable& table() const { return table_; }
    int selected_row() const { return selected_row_; }
    int row_centre(int row) const { return row_centres_.at(static_cast<std::size_t>(row)); }
    std::filesystem::path laps_folder() const { return ProgramFolders(context_.program_folder).laps(); }

signals:
    void redraw_all_data_requested();  // after a lap is loaded, and as the window closes

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_controls();
    void connect_controls();

    void fill_filter_combos();
    void place_filter_combos();
    void select_circuit_filter(const std::string& text);
    void draw_lap_list();
    bool row_passes_filters(const LapRow& row) const;
    bool has_selection() const { return selected_row_ >= 1 && selected_row_ <= table_.lap_count(); }

    void list_click();
    void clear_filters();
    // Nothing when the file is removed; otherwise the message naming it and what went wrong.
    std::optional<std::string> delete_lap_file(const std::filesystem::path& path);
    // One debug-log line per file left out, and their count under the list.
    void report_left_out(const std::vector<LeftOutLap>& left_out);
    std::string translate(const std::string& text);

    DataContext context_;
    DialogBoxes boxes_;
    LapHeaderReader headers_;
    LapTable table_;
    int selected_row_ = 0;
    std::vector<int> row_centres_ = std::vector<int>(LapTable::max_laps + 1, filtered_out);
    double last_mouse_y_ = 0;
    bool filling_filters_ = false;
    bool double_clicked_ = false;  // the release after a double-click is no click
    // Items of FilterCombo 1 .. 5 as Windows-1252 texts; index 0 unused.
    std::array<std::vector<std::string>, lap_column_count> filter_items_;

    QLabel* image1_ = nullptr;
    Canvas* laplist_ = nullptr;
    QScrollBar* vscroll1_ = nullptr;
    std::array<QComboBox*, lap_column_count> filter_combo_{};  // index 1 .. 5
    QLabel* label1_ = nullptr;
    QToolButton* command5_ = nullptr;
    QLabel* left_out_label_ = nullptr;
    QToolButton* load_lap_ = nullptr;
    QToolButton* erase_lap_ = nullptr;
    QToolButton* exit_ = nullptr;
};

}  // namespace lapscope
