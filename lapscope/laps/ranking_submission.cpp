#include "lapscope/laps/ranking_submission.h"

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/settings_store.h"
#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/lap_files/lap_file_writer.h"
#include "lapscope/data/ranking/endpoints.h"
#include "lapscope/data/ranking/ranking_page.h"
#include "lapscope/data/ranking/ranking_reply.h"
#include "lapscope/data/ranking/ranking_request.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/store/work_in_progress.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/laps/dialog_boxes.h"
#include "lapscope/laps/telemetry_upload.h"
#include "lapscope/laps/upload_status_line.h"
#include "lapscope/platform/http_client.h"

namespace lapscope {

namespace {

constexpr Colour status_good = rgb(0, 255, 0);
constexpr Colour status_bad = rgb(255, 0, 0);

// One dictionary key for both lines.
constexpr char login_prompt[] = "Please enter your user details.\r\n(new users: please enter new name and password)";

// The copy of the lap that goes to the FTP server, in the current folder.
const std::filesystem::path upload_copy = "_temp.lap";

// Messages are pumped while a submission waits for the ranking, so another lap information
// window could start a second one meanwhile: only one runs in the whole program.
bool submission_running = false;

class OnlySubmission {
public:
    OnlySubmission() { submission_running = true; }
    ~OnlySubmission() { submission_running = false; }
    OnlySubmission(const OnlySubmission&) = delete;
    OnlySubmission& operator=(const OnlySubmission&) = delete;
};

// The hourglass for the rest of the submission, whichever way it ends.
class BusyWhileSubmitting {
public:
    explicit BusyWhileSubmitting(LoadFeedback& feedback) : feedback_(feedback) { feedback_.set_busy_pointer(true); }
    ~BusyWhileSubmitting() { feedback_.set_busy_pointer(false); }
    BusyWhileSubmitting(const BusyWhileSubmitting&) = delete;
    BusyWhileSubmitting& operator=(const BusyWhileSubmitting&) = delete;

private:
    LoadFeedback& feedback_;
};

// The accepted lap's upload copy to the FTP server. A copy that could not be written is not
// sent: an older _temp.lap would go up in its place.
bool upload_lap(DataContext& context, UploadStatusLine& status, int lap, const std::string& remote_path)
{
    const bool saved = save_lap_file(context, upload_copy, lap, lap_file::upload_detail);
    context.feedback.pump_messages();
    if (!saved) {
        context.log.debug_log("lap upload failed: " + shown_full_path(upload_copy) + " could not be written");
        status.set_upload_status("Failed to upload telemetry data");
        return false;
    }
    const bool sent = ftp_upload_telemetry(context, status, upload_copy, remote_path);
    context.feedback.pump_messages();
    return sent;
}

// The user is told where the key is that cannot open or seal the stored password.
void tell_key_problem(DataContext& context, DialogBoxes& boxes, const char* problem)
{
    boxes.show_message(context.translator.translate(problem) + "\r\n" + context.settings.secret_key_place(), "E");
}

}  // namespace

void submit_to_ranking(DataContext& context, DialogBoxes& boxes, UploadStatusLine& status, QWidget& submit_button)
{
    namespace saved = ranking_user_setting;
    // Nothing the timer starts may change the store until the lap is sent: the request and
    // _temp.lap are made from one state of it.
    const WorkInProgress work(context.store);
    Translator& translator = context.translator;
    if (submission_running) {
        boxes.show_message(translator.translate("A lap is being submitted: wait until it has ended."), "E");
        return;
    }
    const OnlySubmission only;
    status.set_colour(status_good);
    status.show();
    status.set_upload_status(translator.translate("Querying Servers"));

    std::string user_name = context.settings.get(saved::section, saved::user_name);
    const std::optional<std::string> stored_password = context.settings.get_secret(saved::section, saved::password);
    if (!stored_password)
        tell_key_problem(context, boxes, "The stored ranking password cannot be read with this installation's key:");
    std::string password = stored_password.value_or(std::string());
    if (!boxes.ask_login(user_name, password, translator.translate(login_prompt))) {
        status.set_colour(status_bad);
        status.set_upload_status(translator.translate("Unable To Connect"));
        return;
    }

    const BusyWhileSubmitting busy(context.feedback);
    user_name = trim(user_name);
    const std::string unable_to_connect = translator.translate("unable to connect");
    if (user_name.empty()) {
        boxes.show_message(unable_to_connect, "E");
        status.set_colour(status_bad);
        status.set_upload_status(unable_to_connect);
        context.log.debug_log("unable to connect");
        return;
    }
    context.settings.save(saved::section, saved::user_name, user_name);
    // A password left empty changes nothing of a stored one that cannot be opened here. The
    // user hears of the key once.
    const bool keep_stored = !stored_password && password.empty();
    if (!keep_stored && !context.settings.save_secret(saved::section, saved::password, password) && stored_password)
        tell_key_problem(context, boxes, "The ranking password cannot be kept: it cannot be sealed with the key");

    const int lap = context.store.current_lap;
    const RankingRequest request = make_ranking_request(context, lap, user_name, password);
    const std::string address = ranking_request_address(builtin_setting(context.settings, "Upload_URL"), request);
    context.log.debug_log("uploading lap...");
    context.feedback.pump_messages();
    const HttpReply http = http_get(address, [&context] { context.feedback.pump_messages(); });
    if (!http.received)
        context.log.debug_log("ranking request failed: " + http.error);

    const RankingReply reply = parse_ranking_reply(http.body, unable_to_connect);
    std::string box_text = reply.message;
    std::string kind = "I";
    status.set_upload_status(reply.message);
    if (reply.code != "0") {
        box_text += " (" + reply.code + ")";
        status.set_colour(status_bad);
        kind = "E";
    } else {
        status.set_colour(status_good);
        submit_button.hide();
        status.set_upload_status("Lap database updated");
        // A failed upload must not read like the accepted lap's green line.
        if (const auto remote_path = upload_path(reply.extra);
            remote_path && !upload_lap(context, status, lap, *remote_path))
            status.set_colour(status_bad);
    }
    boxes.show_message(box_text, kind);
    context.log.debug_log(reply.code + "  :  " + box_text);
    context.feedback.pump_messages();
}

}  // namespace lapscope
