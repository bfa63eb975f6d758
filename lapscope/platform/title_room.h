#pragma once

class QMessageBox;
class QWidget;

namespace lapscope {

// A window manager cuts a title wider than the window's title bar, and a small box is narrower
// than its title. The width a top-level window needs so the whole title shows beside the
// manager's icon and buttons: the title as the manager receives it, in a bold face of the
// application's font, with room to spare for a manager's larger font.
int width_for_title(const QWidget& window);

// Widens a message box to that width: the box sizes itself to its text when shown, so the room
// goes into its layout.
void make_room_for_title(QMessageBox& box);

}  // namespace lapscope
