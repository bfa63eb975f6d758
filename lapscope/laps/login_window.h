#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace lapscope {

struct DialogHandover;
class Translator;

// The world ranking's login dialog `frmPasswordBox`: the hand-over's text, its user name and
// its password (masked). YES copies both fields back into the hand-over exactly as typed and
// sets the result true; NO and any other way out leave them and answer false. A name or
// password with letters that Windows-1252 cannot hold is refused and the dialog stays open:
// the message names the name's letters and only says that the password holds some.
class LoginWindow : public QDialog {
public:
    LoginWindow(DialogHandover& handover, Translator& translator);

private:
    void answer(bool yes);

    DialogHandover& handover_;
    Translator& translator_;
    QLabel* message_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* password_ = nullptr;
};

}  // namespace lapscope
