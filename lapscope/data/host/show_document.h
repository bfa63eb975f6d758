#pragma once

#include <filesystem>
#include <string_view>

namespace lapscope {

class Desktop;
class Dialogs;

// Opens `document` with the program the desktop has registered for its type. When none could
// be started the user would see nothing at all: a box says so, naming what was to be shown
// (`what`, e.g. "the help document") and the file.
void show_document(Desktop& desktop, Dialogs& dialogs, const std::filesystem::path& document, std::string_view what);

}  // namespace lapscope
