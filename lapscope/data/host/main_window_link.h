#pragma once

#include <filesystem>
#include <string>

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

enum class MessageIcon { none, critical, question, exclamation, information };
enum class MessageButtons { ok, ok_cancel, yes_no };
enum class MessageAnswer { ok, cancel, yes, no };

// What the data layer needs of the main window and the platform: progress display, busy
// pointer, message pump, standard boxes, graph panel 0 and the timing window. The main window
// implements it; tests pass a recording fake.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // Progress display: the label lies inside the box and shows and hides with it.
    virtual void show_progress(bool visible) = 0;
    virtual void set_progress_caption(const std::string& caption) = 0;
    virtual std::string current_progress_caption() const = 0;
    virtual DrawSurface& progress_box() = 0;

    virtual void set_busy_pointer(bool busy) = 0;
    // Processes pending window events; throttled, so calling it often is cheap.
    virtual void pump_messages() = 0;
    virtual void pause_ms(int milliseconds) = 0;
    virtual void raise_thread_priority() = 0;
    virtual void normal_thread_priority() = 0;

    // The platform's standard message box and input box, under the application's title.
    virtual MessageAnswer message_box(const std::string& text, MessageIcon icon, MessageButtons buttons) = 0;
    // Empty when cancelled.
    virtual std::string input_box(const std::string& prompt, const std::string& default_text) = 0;

    // Graph panel 0, the surface of the off-track markers, in its current coordinates.
    virtual DrawSurface& graph_panel_0() = 0;
    virtual void refresh_timing_window(bool recalc) = 0;

    // An input box for a password under `title`: what is typed is not shown. Empty when
    // cancelled.
    virtual std::string password_box(const std::string& prompt, const std::string& title) = 0;
    // Opens a document with the application the desktop has registered for its type, without
    // waiting for it.
    virtual void open_document(const std::filesystem::path& path) = 0;
    // Opens a web address in the desktop's browser, without waiting for it. False when no
    // browser could be started.
    virtual bool open_address(const std::string& url) = 0;
    // The machine identifiers every outing text carries: the hardware address of the network
    // adapter, and the id of the volume that holds `folder`.
    virtual std::string network_adapter_id() = 0;
    virtual std::string disk_serial_id(const std::filesystem::path& folder) = 0;
};

} // namespace lapscope
