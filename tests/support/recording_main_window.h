#pragma once

// The main window for tests: records what the data layer asks of its host services and answers
// message and input boxes from queues of canned answers. Its progress box and graph panel 0 are
// RecordingSurfaces.

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lapscope/data/host/analysis_panels.h"
#include "lapscope/data/host/desktop.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/machine_ids.h"
#include "recording_surface.h"

namespace lapscope {

struct ShownMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
    MessageAnswer answer;  // what the fake answered
};

struct PasswordPrompt {
    std::string prompt;
    std::string title;
    std::string answer;
};

class RecordingMainWindow : public LoadFeedback,
                            public Dialogs,
                            public Desktop,
                            public MachineIds,
                            public AnalysisPanels {
public:
    // Progress display.
    bool progress_visible = false;
    std::vector<bool> progress_visibility;  // every show_progress call
    std::string progress_caption;
    std::vector<std::string> progress_captions;  // every caption set
    RecordingSurface progress;

    bool busy = false;
    std::vector<bool> busy_changes;  // every set_busy_pointer call
    int pump_count = 0;
    std::vector<int> pauses_ms;
    std::vector<std::string> priority_calls;  // "raise" / "normal"

    // Boxes. An empty answer queue answers ok to ok and ok/cancel boxes and yes to yes/no boxes.
    std::deque<MessageAnswer> message_answers;
    std::vector<ShownMessage> messages;

    RecordingSurface graph0;
    std::vector<bool> timing_refreshes;  // recalc flag of every refresh_timing_window call

    void show_progress(bool visible) override
    {
        progress_visible = visible;
        progress_visibility.push_back(visible);
    }
    void set_progress_caption(const std::string& caption) override
    {
        progress_caption = caption;
        progress_captions.push_back(caption);
    }
    std::string current_progress_caption() const override { return progress_caption; }
    DrawSurface& progress_box() override { return progress; }

    void set_busy_pointer(bool on) override
    {
        busy = on;
        busy_changes.push_back(on);
    }
    // Runs at every pump, so a test can watch what the window shows step by step.
    std::function<void()> on_pump;
    void pump_messages() override
    {
        ++pump_count;
        if (on_pump)
            on_pump();
    }
    void pause_ms(int milliseconds) override { pauses_ms.push_back(milliseconds); }
    void raise_thread_priority() override { priority_calls.push_back("raise"); }
    void normal_thread_priority() override { priority_calls.push_back("normal"); }

    // Runs as each message box opens, so a test can see what exists while the user reads it.
    std::function<void()> on_message_box;
    MessageAnswer message_box(const std::string& text, MessageIcon icon, MessageButtons buttons) override
    {
        if (on_message_box)
            on_message_box();
        MessageAnswer answer = buttons == MessageButtons::yes_no ? MessageAnswer::yes : MessageAnswer::ok;
        if (!message_answers.empty()) {
            answer = message_answers.front();
            message_answers.pop_front();
        }
        messages.push_back({text, icon, buttons, answer});
        return answer;
    }

    DrawSurface& graph_panel_0() override { return graph0; }
    void refresh_timing_window(bool recalc) override { timing_refreshes.push_back(recalc); }

    // Password boxes answer from their own queue; an empty queue answers "" (cancelled).
    std::deque<std::string> password_answers;
    std::vector<PasswordPrompt> password_prompts;
    std::vector<std::filesystem::path> opened_documents;
    // Machine identifiers the fake reports.
    std::string adapter_id = "00A0C914C829";
    std::string disk_id = "-1530301729";

    std::string password_box(const std::string& prompt, const std::string& title) override
    {
        std::string answer;
        if (!password_answers.empty()) {
            answer = password_answers.front();
            password_answers.pop_front();
        }
        password_prompts.push_back({prompt, title, answer});
        return answer;
    }
    bool document_program_starts = true;  // false: open_document reports failure at once
    void open_document(const std::filesystem::path& path, std::function<void()> on_failure) override
    {
        opened_documents.push_back(path);
        if (!document_program_starts)
            on_failure();
    }
    std::vector<std::string> opened_addresses;
    bool browser_starts = true;  // false: open_address reports failure at once
    void open_address(const std::string& url, std::function<void()> on_failure) override
    {
        opened_addresses.push_back(url);
        if (!browser_starts)
            on_failure();
    }
    std::string network_adapter_id() override { return adapter_id; }
    std::string disk_serial_id(const std::filesystem::path&) override { return disk_id; }

    // Texts of every message box shown, in order.
    std::vector<std::string> message_texts() const
    {
        std::vector<std::string> texts;
        for (const ShownMessage& m : messages)
            texts.push_back(m.text);
        return texts;
    }
};

}  // namespace lapscope
