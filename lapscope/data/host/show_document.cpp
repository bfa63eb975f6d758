/*
 * Opens a document through the desktop. When no program can be started for it, an exclamation box
 * names what was to be shown and the file.
 */
#include "lapscope/data/host/show_document.h"

#include <utility>

#include "lapscope/data/host/desktop.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/text/path_text.h"

namespace lapscope {

std::function<void()> failure_box(Dialogs& dialogs, std::string text)
{
    return
        [&dialogs, text = std::move(text)] { dialogs.message_box(text, MessageIcon::exclamation, MessageButtons::ok); };
}

void show_document(Desktop& desktop, Dialogs& dialogs, const std::filesystem::path& document, std::string_view what)
{
    // The CR LF puts the file's shown path on its own line under the sentence.
    desktop.open_document(document, failure_box(dialogs, "No program could be started to show " + std::string(what) +
                                                             "\r\n" + shown_path(document)));
}

}  // namespace lapscope
