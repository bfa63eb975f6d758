/*
 * Shows the message and login dialogs by filling the shared handover, running the window through
 * show, and reading the answer back from the same handover.
 */
#include "lapscope/laps/dialog_boxes.h"

#include "lapscope/laps/login_window.h"
#include "lapscope/laps/message_window.h"

namespace lapscope {

bool DialogBoxes::show_message(const std::string& text, const std::string& kind)
{
    handover_.text = text;
    handover_.type = kind;
    MessageWindow window(handover_);
    show(window);
    return handover_.result;
}

bool DialogBoxes::ask_login(std::string& user_name, std::string& password, const std::string& text)
{
    handover_.text = text;
    handover_.type.clear();
    handover_.user_name = user_name;
    handover_.password = password;
    LoginWindow window(handover_, translator_);
    show(window);
    if (handover_.result) {
        user_name = handover_.user_name;
        password = handover_.password;
    }
    return handover_.result;
}

// With a hook set, the hook takes the place of exec, so the answer comes from whatever the hook
// clicks. The modality is set either way.
void DialogBoxes::show(QDialog& window)
{
    window.setWindowModality(Qt::ApplicationModal);
    if (show_hook_)
        show_hook_(window);
    else
        window.exec();
}

}  // namespace lapscope
