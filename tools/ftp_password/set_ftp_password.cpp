// Keeps the FTP password of the lap upload in the settings store of the user who runs it,
// sealed with that user's key (the settings secret endpoints/ftp_pass). The installation runs
// it with the password on standard input, so the password never appears on a command line or
// in the clear in a file.
//
//   set_ftp_password PROGRAM_FOLDER < password
//
// The program folder's dictionary names the settings store, as it does for lapscope.

#include <iostream>
#include <string>

#include "lapscope/data/base/standard_streams.h"
#include "lapscope/data/host/application_title.h"
#include "lapscope/data/ranking/endpoints.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/platform/qt_settings_store.h"
#include "tools/password_input.h"

int main(int argc, char** argv)
{
    lapscope::fill_missing_standard_streams();
    using namespace lapscope;
    const auto password = password_input::password_for_step(argc, "set_ftp_password");
    if (!password)
        return 2;
    Translator translator(argv[1]);
    QtSettingsStore settings(translator.translate(window_title));
    settings.save_secret(endpoint_settings::section, endpoint_settings::ftp_pass, *password);
    if (settings.get_secret(endpoint_settings::section, endpoint_settings::ftp_pass) != *password) {
        std::cerr << "set_ftp_password: cannot keep the password in " << settings.file_name() << "\n";
        return 1;
    }
    return 0;
}
