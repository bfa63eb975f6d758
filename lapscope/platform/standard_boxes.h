#pragma once

#include <functional>
#include <string>

#include "lapscope/data/host/dialogs.h"

class QWidget;

namespace lapscope {

// The platform's standard message box and input box, titled with the application title.
// Texts are Windows-1252. Tests install answer hooks: a hook answers in place of the box,
// which would otherwise wait for a user.
class StandardBoxes {
public:
    using MessageHook = std::function<MessageAnswer(const std::string& text, MessageIcon, MessageButtons)>;

    explicit StandardBoxes(std::string title = {});

    // Closing the box without a choice answers cancel (ok_cancel), no (yes_no) or ok (ok).
    MessageAnswer message_box(const std::string& text, MessageIcon icon, MessageButtons buttons,
                              QWidget* parent = nullptr) const;

    // The typed text, or empty when the box was cancelled. The text is hidden as it is typed.
    std::string password_box(const std::string& prompt, const std::string& title, QWidget* parent = nullptr) const;

    void set_message_hook(MessageHook hook) { message_hook_ = std::move(hook); }

private:
    std::string title_;
    MessageHook message_hook_;
};

}  // namespace lapscope
