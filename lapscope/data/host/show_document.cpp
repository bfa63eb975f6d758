#include "lapscope/data/host/show_document.h"

#include <string>

#include "lapscope/data/host/desktop.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/text/path_text.h"

namespace lapscope {

void show_document(Desktop& desktop, Dialogs& dialogs, const std::filesystem::path& document, std::string_view what)
{
    if (!desktop.open_document(document))
        dialogs.message_box("No program could be started to show " + std::string(what) + "\r\n" + shown_path(document),
                            MessageIcon::exclamation, MessageButtons::ok);
}

}  // namespace lapscope
