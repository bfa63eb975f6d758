// Keeps the administrator password of the setup view, as a libsodium password hash, in the
// program folder. The installation runs it with the password the installer chose on standard
// input, so the password never appears on a command line or in the program's files.
//
//   set_admin_password PROGRAM_FOLDER < password

#include <filesystem>
#include <iostream>
#include <string>

#include "lapscope/data/admin_password.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: set_admin_password PROGRAM_FOLDER < password\n";
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty()) {
        std::cerr << "set_admin_password: the password is empty\n";
        return 2;
    }
    if (!lapscope::save_admin_password(argv[1], password)) {
        std::cerr << "set_admin_password: cannot keep the password in " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
