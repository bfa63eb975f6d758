// Keeps the administrator password of the setup view, as a libsodium password hash, in the
// program folder. The installation runs it with the password the installer chose on standard
// input, so the password never appears on a command line or in the program's files.
//
//   set_admin_password PROGRAM_FOLDER < password

#include <filesystem>
#include <iostream>
#include <string>

#include "lapscope/data/base/standard_streams.h"
#include "lapscope/data/setup_view/admin_password.h"
#include "tools/password_input.h"

int main(int argc, char** argv)
{
    lapscope::fill_missing_standard_streams();
    const auto password = password_input::password_for_step(argc, "set_admin_password");
    if (!password)
        return 2;
    if (!lapscope::save_admin_password(argv[1], *password)) {
        std::cerr << "set_admin_password: cannot keep the password in " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
