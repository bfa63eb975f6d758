#pragma once

#include <QSize>
#include <filesystem>
#include <string>

namespace lapscope {

// Size of the primary screen in pixels; empty without a screen.
QSize screen_size();

// Blocks the calling thread; no events are processed meanwhile.
void pause_ms(int milliseconds);

// Opens a web address with the user's browser, or a document with its registered program.
// False when nothing could be started.
bool open_address(const std::string& address);
bool open_document(const std::filesystem::path& document);

}  // namespace lapscope
