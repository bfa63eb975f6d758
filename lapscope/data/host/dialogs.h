#pragma once

#include <string>

namespace lapscope {

enum class MessageIcon { none, critical, question, exclamation, information };
enum class MessageButtons { ok, ok_cancel, yes_no };
enum class MessageAnswer { ok, cancel, yes, no };

// The platform's standard boxes that ask the user something, under the application's title.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MessageAnswer message_box(const std::string& text, MessageIcon icon, MessageButtons buttons) = 0;
    // An input box for a password under `title`: what is typed is not shown. Empty when
    // cancelled.
    virtual std::string password_box(const std::string& prompt, const std::string& title) = 0;
};

}  // namespace lapscope
