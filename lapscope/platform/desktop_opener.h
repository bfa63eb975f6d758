#pragma once

#include <filesystem>
#include <functional>
#include <string>

class QObject;

namespace lapscope {

// How long the desktop's opener may run before it counts as started: some openers run the
// viewer in the foreground and end only when it is closed.
inline constexpr int opener_grace_ms = 5000;

// Hands a document to the program the desktop has registered for its type, or a web address
// to the desktop's browser, through the desktop's opener (xdg-open on PATH), and returns at
// once. `on_failure` runs on this thread when the opener cannot be started (at once) or ends
// with a failure within the grace period (later, from the event loop); never once `receiver`
// is gone. The opener is never stopped by this program, and its end is always reaped. It reads
// /dev/null, writes where this program does, and gets none of this program's other descriptors.
void open_document(const std::filesystem::path& document, QObject* receiver, std::function<void()> on_failure);
void open_address(const std::string& address, QObject* receiver, std::function<void()> on_failure);

// Openers started here whose outcome is still awaited.
int openers_awaited();

}  // namespace lapscope
