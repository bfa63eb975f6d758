#pragma once

#include <QObject>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "lapscope/data/layouts/layout_folder.h"

class QPixmap;

namespace lapscope {

class Home;
class LayoutLoader;
// The column of layout group buttons (BTN_back + BTN_Label) of the main window, and the step
// buttons of the layout list. Pressing a group's button loads its first layout; pressing the
// selected one again steps to its next layout, round to the first after the last.
class GroupButtons : public QObject {
    Q_OBJECT
public:
    GroupButtons(Home& home, LayoutLoader& loader);

    // Reads groups.ini, sets up the buttons and loads the start-up group's first layout (or
    // an empty layout when no group is marked). Called once at start-up.
    void load_layout_groups();

    // A mouse press on group button `index`.
    void press(int index);
    // A click on layout list step button `index` (0 back, 1 forward).
    void step_layout_list(int index);

    const std::vector<LayoutGroup>& groups() const { return groups_; }
    int selected_group() const { return selected_group_; }
    int selected_layout_no() const { return selected_layout_no_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_look(int n, bool selected);
    void set_caption(int n, bool numbered);
    QPixmap button_picture(const char* file_name);
    std::string layout_path(int group, int number) const;

    Home& home_;
    LayoutLoader& loader_;
    std::filesystem::path layouts_folder_;
    std::vector<LayoutGroup> groups_;
    int selected_group_ = 0;
    int selected_layout_no_ = 0;
    std::set<std::string> reported_pictures_;  // missing button pictures already logged
};

}  // namespace lapscope
