/*
 * Drives the column of layout group buttons and the two step buttons of the layout list.
 * load_layout_groups reads the groups, shows one back picture and label pair per group, and loads
 * the start-up group's first layout. After that, presses on the labels reach press through the
 * event filter that the constructor installs. selected_group_ and selected_layout_no_ are shared
 * by press, set_caption and layout_path: pressing the selected group again moves to its next
 * layout, and after the last one it goes back to 1.
 */
#include "lapscope/analysis/group_buttons.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

#include "lapscope/analysis/home.h"
#include "lapscope/analysis/layout_loader.h"
#include "lapscope/analysis/qt_path.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/layouts/layout_folder.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

const Colour selected_caption = rgb(200, 200, 255);
const Colour plain_caption = rgb(200, 55, 55);
// A group without layout files: a neutral grey that reads on the window's blue but not as a
// working button.
const Colour greyed_caption = rgb(150, 150, 150);
constexpr char selected_picture[] = "button_down.bmp";
constexpr char plain_picture[] = "button_up.bmp";

// The disabled rule greys a label that has no layouts, whatever colour its enabled style would
// give it.
QString caption_style(Colour colour)
{
    return "QLabel { background: transparent; color: " + to_qcolor(colour).name() +
           "; } QLabel:disabled { color: " + to_qcolor(greyed_caption).name() + "; }";
}

}  // namespace

GroupButtons::GroupButtons(Home& home, LayoutLoader& loader)
    : home_(home)
    , loader_(loader)
    , layouts_folder_(loader.layouts_folder())
{
    HomeControls& c = home_.controls();
    for (QLabel* label : c.group_label)
        label->installEventFilter(this);
    // Each lambda captures its own copy of i, so button 0 steps the list back and button 1 steps
    // it forward.
    for (int i = 0; i < 2; ++i)
        connect(c.layoutflick[i], &QToolButton::clicked, this, [this, i] { step_layout_list(i); });
}

void GroupButtons::load_layout_groups()
{
    HomeControls& c = home_.controls();
    // Every button starts hidden, so buttons beyond the number of groups read stay hidden.
    for (int n = 0; n < HomeControls::group_button_count; ++n) {
        c.group_back[n]->hide();
        c.group_label[n]->hide();
    }
    const LayoutGroupFiles files = read_layout_group_files(layouts_folder_, HomeControls::group_button_count,
                                                           home_.data_context().log);
    groups_ = files.groups;
    for (int n = 0; n < static_cast<int>(groups_.size()); ++n) {
        c.group_back[n]->show();
        c.group_label[n]->show();
        const bool start_up = n == files.start_up_group;
        if (start_up) {
            selected_group_ = n;
            selected_layout_no_ = 1;
        }
        set_caption(n, start_up);
        set_look(n, start_up);
        // A group without layout files keeps its label shown but disabled: the event filter
        // ignores presses on it, and the style sheet greys it.
        if (groups_[n].layout_count == 0) {
            c.group_back[n]->hide();
            c.group_label[n]->setEnabled(false);
        }
    }
    // An empty path goes to load_layout when no group is marked for start-up (start_up_group below
    // 0) or the marked group's stem is empty.
    const bool start_up_layout = files.start_up_group >= 0 && !groups_[files.start_up_group].file_stem.empty();
    loader_.load_layout(start_up_layout ? layout_path(files.start_up_group, 1) : std::string());
}

void GroupButtons::press(int index)
{
    // Indexes out of range and groups without layouts are ignored.
    if (index < 0 || index >= static_cast<int>(groups_.size()) || groups_[index].layout_count == 0)
        return;
    // The looks change and messages are pumped first, so the pressed picture is painted before the
    // layout loads.
    set_look(selected_group_, false);
    set_look(index, true);
    home_.pump_messages();

    // Example: a group with 3 layouts is selected at layout 3. Pressing it again makes ++ give 4,
    // which is more than 3, so the number goes back to 1 and stem + "1.lay" loads.
    if (index != selected_group_) {
        set_caption(selected_group_, false);
        selected_layout_no_ = 1;
    } else if (++selected_layout_no_ > groups_[index].layout_count) {
        selected_layout_no_ = 1;
    }
    selected_group_ = index;
    if (groups_[index].layout_count > 1)
        set_caption(index, true);
    loader_.load_layout(layout_path(index, selected_layout_no_));
    home_.redraw_all_data();
}

void GroupButtons::step_layout_list(int index)
{
    QComboBox* list = home_.controls().layout_list;
    if (list->count() == 0)
        return;
    // Clamping keeps the index within 0 .. count-1, so stepping back from 0 stays at 0.
    const int step = index == 0 ? -1 : 1;
    list->setCurrentIndex(std::clamp(list->currentIndex() + step, 0, list->count() - 1));
}

bool GroupButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto& labels = home_.controls().group_label;
        const auto found = std::find(labels.begin(), labels.end(), watched);
        // Only a press on an enabled label is handled; returning true stops the label from also
        // getting the press.
        if (found != labels.end() && (*found)->isEnabled()) {
            press(static_cast<int>(found - labels.begin()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void GroupButtons::set_look(int n, bool selected)
{
    // This also covers selected_group_ still being 0 when no groups were read.
    if (n < 0 || n >= static_cast<int>(groups_.size()))
        return;
    HomeControls& c = home_.controls();
    c.group_label[n]->setStyleSheet(caption_style(selected ? selected_caption : plain_caption));
    c.group_back[n]->setPixmap(button_picture(selected ? selected_picture : plain_picture));
}

void GroupButtons::set_caption(int n, bool numbered)
{
    if (n < 0 || n >= static_cast<int>(groups_.size()))
        return;
    std::string caption = groups_[n].caption;
    // Example: caption "Race" at layout 2 becomes "Race 2...".
    if (numbered)
        caption += ' ' + std::to_string(selected_layout_no_) + "...";
    home_.controls().group_label[n]->setText(to_qstring(caption));
}

QPixmap GroupButtons::button_picture(const char* file_name)
{
    const std::filesystem::path path = layouts_folder_ / file_name;
    QPixmap picture;
    // insert(...).second is false for a name that has already been reported, so each missing
    // picture is logged once; the null pixmap is still returned.
    if (!picture.load(qt_path(path)) && reported_pictures_.insert(file_name).second)
        home_.data_context().log.debug_log("Button picture " + path.string() + " is missing or unreadable");
    return picture;
}

std::string GroupButtons::layout_path(int group, int number) const
{
    // Example: stem "race" and number 2 give "race2.lay".
    return groups_[group].file_stem + std::to_string(number) + ".lay";
}

}  // namespace lapscope
