#pragma once

#include <functional>
#include <string>

#include "lapscope/laps/dialog_handover.h"

class QDialog;

namespace lapscope {

class Translator;

// The program's own modal message box and the world ranking's login dialog, shown without an
// owner window. Texts are Windows-1252.
class DialogBoxes {
public:
    // Called with the loaded window in place of waiting for the user; it may press a button
    // (findChild<QAbstractButton*>("BTN_YES")->click()) or leave it, which answers NO.
    using ShowHook = std::function<void(QDialog& window)>;

    explicit DialogBoxes(Translator& translator) : translator_(translator) {}

    // True for YES. `kind` "I" shows YES, "Q" YES and NO, "E" NO; any other (case matters) YES.
    bool show_message(const std::string& text, const std::string& kind);
    // True for YES, and then the user name and password as typed; NO leaves both as they were.
    bool ask_login(std::string& user_name, std::string& password, const std::string& text);

    const DialogHandover& handover() const { return handover_; }
    void set_show_hook(ShowHook hook) { show_hook_ = std::move(hook); }

private:
    void show(QDialog& window);

    Translator& translator_;
    DialogHandover handover_;
    ShowHook show_hook_;
};

}  // namespace lapscope
