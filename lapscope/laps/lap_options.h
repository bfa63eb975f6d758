#pragma once

#include <array>
#include <filesystem>

#include <QWidget>

#include "lapscope/data/host/draw_surface.h"
#include "lapscope/laps/lap_window_services.h"

class QFrame;
class QPushButton;
class QTimer;

namespace lapscope {

// The lap pop-up `LapOptions`: the small window the timing window shows beside a lap cell,
// framed in the lap's trace colour. It acts on the lap in current_lap: statistics, save lap,
// check lap, set as reference lap, and six trace colours.
class LapOptions : public QWidget {
    Q_OBJECT
public:
    explicit LapOptions(LapWindowServices services, QWidget* owner = nullptr);

    // Colour of the frame `BackgroundBox`.
    void set_background_colour(Colour colour);
    Colour background_colour() const { return background_colour_; }

    void show_statistics();
    void save_lap();
    void check_lap();
    void set_as_reference_lap();
    void choose_colour(int slot);

signals:
    void show_lap_info_requested();  // the lap information window, modal, for current_lap
    void redraw_all_data_requested();

private:
    QPushButton* add_action_button(const char* name, QRect twips, int icon, const char* tool_tip);
    void add_colour_buttons();
    bool lap_is_valid() const;
    void hide_progress();
    // Ends the showing of "Lap saved" after the save.
    void hide_lap_saved();

    LapWindowServices services_;
    QFrame* background_box_ = nullptr;
    QTimer* lap_saved_timer_ = nullptr;
    Colour background_colour_ = 0;
};

// Where "save lap" writes a lap: Laps/<track key>_<driver key>_<lap time>.lap in the program
// folder; never outside that folder, whatever the texts hold.
std::filesystem::path saved_lap_path(const std::filesystem::path& program_folder, std::string_view track,
                                     std::string_view driver, double lap_time);

}  // namespace lapscope
