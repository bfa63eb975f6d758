#pragma once

#include <array>
#include <string>
#include <vector>

#include <QDialog>

#include "lapscope/data/host/draw_surface.h"
#include "lapscope/laps/dialog_boxes.h"
#include "lapscope/laps/lap_window_services.h"

class QFrame;
class QLabel;
class QPushButton;

namespace lapscope {

// Where the driving-aid icons stand, in twips: from the left edge `x0` of the aids row, one
// icon per aid code found in the AIDS text, in falling index order, and the frame round them.
struct AidIconLayout {
    std::vector<std::pair<int, int>> icons;  // index and left edge of each shown icon
    bool none = false;                       // no aids: the row shows "-" and no frame
    int frame_left = 0;
    int frame_width = 0;
};
AidIconLayout lay_out_aid_icons(const std::string& aids, int x0, int icon_width);

// The lap information window `LapInfo`, shown modally for the lap in current_lap: the lap's
// figures, its driving aids, its verdict, and whether it may go to the world ranking.
class LapInfo : public QDialog {
public:
    explicit LapInfo(LapWindowServices services, QWidget* owner = nullptr);

    // Fills the window for current_lap; runs the off-track check on a lap that has no verdict.
    void show_lap_info();

    // The verdict's fill colour (the background of BackgroundBox and ButtonFrame).
    Colour verdict_fill() const { return verdict_fill_; }
    Colour verdict_text_colour() const { return verdict_text_colour_; }
    Colour outline_colour() const { return outline_colour_; }
    // The login dialog and message box of the ranking submission.
    DialogBoxes& dialog_boxes() { return boxes_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* add_label(const QString& name, int top_twips, int height_twips, int width_twips = 0);
    void build_window();
    // Widens the columns and the window to the captions, the figures and a full aid row.
    void fit_to_texts();
    void set_verdict(Colour fill, Colour text_colour, QLabel* flag, const std::string& text);
    void paint_frames();
    void place_aid_icons(const std::string& aids);
    void submit_to_ranking();

    LapWindowServices services_;
    DialogBoxes boxes_;
    std::array<QLabel*, 10> headings_{};  // by caption index
    std::array<QLabel*, 10> figures_{};   // top to bottom
    int figure_left_ = 0;                 // pixels
    QLabel* lap_time_ = nullptr;
    QLabel* driver_ = nullptr;
    QLabel* vehicle_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* sector1_ = nullptr;
    QLabel* sector2_ = nullptr;
    QLabel* air_temperature_ = nullptr;
    QLabel* track_temperature_ = nullptr;
    QLabel* rain_ = nullptr;
    QLabel* aids_ = nullptr;
    std::array<QLabel*, 18> aid_icons_{};
    QFrame* aid_frame_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* green_flag_ = nullptr;
    QLabel* red_flag_ = nullptr;
    QLabel* yellow_flag_ = nullptr;
    QFrame* background_box_ = nullptr;
    QFrame* button_frame_ = nullptr;
    QPushButton* export_to_ranking_ = nullptr;
    QPushButton* exit_ = nullptr;
    QLabel* upload_status_ = nullptr;
    Colour verdict_fill_ = 0;
    Colour verdict_text_colour_ = 0;
    Colour outline_colour_ = 0;
};

}  // namespace lapscope
