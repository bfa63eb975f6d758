#pragma once

// The command line of an installation step that keeps a password, "TOOL PROGRAM_FOLDER <
// password": the password comes on standard input, one line, so it never appears on a command
// line.

#include <iostream>
#include <optional>
#include <string>

namespace password_input {

// The password, without its line end; nothing, after a message on standard error, when the
// program folder or the password is missing.
inline std::optional<std::string> password_for_step(int argc, const char* tool)
{
    if (argc != 2) {
        std::cerr << "usage: " << tool << " PROGRAM_FOLDER < password\n";
        return std::nullopt;
    }
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty()) {
        std::cerr << tool << ": the password is empty\n";
        return std::nullopt;
    }
    return password;
}

}  // namespace password_input
