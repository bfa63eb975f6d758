#pragma once

class QDialog;
class QWidget;

namespace lapscope {

// A window manager cuts a title wider than the window's title bar, and a small box is narrower
// than its title. The width a top-level window needs so the whole title shows beside the
// manager's icon and buttons: the title as the manager receives it, in a bold face of the
// application's font, with room to spare for a manager's larger font.
int width_for_title(const QWidget& window);

// Widens a laid-out box to that width: a box sizes itself to its layout when shown, so the room
// goes into the layout, below everything else.
void make_room_for_title(QDialog& box);

}  // namespace lapscope
