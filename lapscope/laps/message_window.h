#pragma once

#include <QDialog>

namespace lapscope {

struct DialogHandover;

// The program's message box `frmMsgBox`: the hand-over's text in the colour of its kind, with
// YES, NO or both. YES sets the result true and closes; any other way out leaves it false.
class MessageWindow : public QDialog {
public:
    explicit MessageWindow(DialogHandover& handover);

private:
    void answer(bool yes);

    DialogHandover& handover_;
};

}  // namespace lapscope
