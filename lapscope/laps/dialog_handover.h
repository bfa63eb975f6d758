#pragma once

#include <string>

namespace lapscope {

// What the program's own dialogs and their callers pass each other. The values keep their last
// contents between calls; each call overwrites the ones it passes.
struct DialogHandover {
    std::string text;       // the message shown
    std::string type;       // "I" information, "Q" question, "E" error; "" for the login dialog
    bool result = false;    // true for YES
    std::string user_name;  // the ranking user name, into and out of the login dialog
    std::string password;   // the ranking password, into and out of the login dialog
};

}  // namespace lapscope
