#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lapscope {

class Desktop;
class Dialogs;

// A desktop's failure callback that says so in a box with `text`. The box may come after the
// caller has returned, so it holds its own text; `dialogs` must live as long as the desktop
// (both are the main window).
std::function<void()> failure_box(Dialogs& dialogs, std::string text);

// Opens `document` with the program the desktop has registered for its type. When none could
// be started the user would see nothing at all: a box says so, naming what was to be shown
// (`what`, e.g. "the help document") and the file.
void show_document(Desktop& desktop, Dialogs& dialogs, const std::filesystem::path& document, std::string_view what);

}  // namespace lapscope
