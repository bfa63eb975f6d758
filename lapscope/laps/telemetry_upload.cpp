/*
 * Uploads a local lap file to the ranking's FTP server, showing each step in the status line and
 * writing the reason for any failure to the debug log. ftp_upload_telemetry pumps the window's
 * messages before and after calling send_by_ftp, then writes the final status text. send_by_ftp
 * checks the remote path and the stored password before it opens an FtpSession. It then changes to
 * the remote folder and puts the file, and stops at the first step that fails.
 */
#include "lapscope/laps/telemetry_upload.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/pump.h"
#include "lapscope/data/host/settings_store.h"
#include "lapscope/data/ranking/endpoints.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/laps/upload_status_line.h"
#include "lapscope/platform/ftp_client.h"

namespace lapscope {

namespace {

// CR, LF, NUL and the other codes below the blank would end or split an FTP command.
bool has_control_character(std::string_view text)
{
    // The cast matters: with a signed char, a byte of 128 or above, such as a Windows-1252 letter,
    // would be negative and would be refused as a control character.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// The error_code overload keeps a missing or unreadable local file from throwing; the status line
// then simply shows "0 bytes".
std::string byte_length_text(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return std::to_string(error ? 0 : size);
}

// The steps up to the sent file; the connection closes on return.
bool send_by_ftp(DataContext& context, UploadStatusLine& status, const std::filesystem::path& local_file,
                 std::string_view remote_path)
{
    Pump& pump = context.feedback;
    // Each step can write `return failed(...)`, so the log line names the step and its error, and
    // the caller gets false.
    const auto failed = [&](const char* step, const std::string& error) {
        context.log.debug_log(std::string("lap upload failed: ") + step + ": " + error);
        return false;
    };
    if (has_control_character(remote_path))
        return failed("remote path refused", "it holds a control character");
    // An empty password must not stand in for one that is stored but cannot be opened.
    const std::optional<std::string> password = context.settings.get_secret(endpoint_settings::section,
                                                                            endpoint_settings::ftp_pass);
    if (!password)
        return failed("login",
                      "the stored FTP password cannot be read with the key " + context.settings.secret_key_place());

    // The session is also handed a callback that pumps the window's messages, the same pump the
    // status line uses.
    FtpSession ftp({builtin_setting(context.settings, "ftp_home"), builtin_setting(context.settings, "ftp_user"),
                    *password},
                   [&pump] { pump.pump_messages(); });
    if (!ftp.connect())
        return failed("connect", ftp.error_text());
    pump.pump_messages();
    status.set_upload_status("logging in...");
    // The remote path is split into its folder and its file name here and at put_file. A failed
    // folder change shows as "login failed" on the status line.
    if (!ftp.change_folder(folder_of_path(remote_path))) {
        status.set_upload_status("login failed");
        return failed("change folder", ftp.error_text());
    }
    status.set_upload_status("Transfering lap ... " + byte_length_text(local_file) + " bytes");
    if (!ftp.put_file(local_file, file_name_of_path(remote_path))) {
        status.set_upload_status("Failed to transfer lap");
        return failed("transfer", ftp.error_text());
    }
    return true;
}

}  // namespace

bool ftp_upload_telemetry(DataContext& context, UploadStatusLine& status, const std::filesystem::path& local_file,
                          std::string_view remote_path)
{
    context.feedback.pump_messages();
    const bool sent = send_by_ftp(context, status, local_file, remote_path);
    context.feedback.pump_messages();
    // This text replaces whatever step text was last shown, so "Failed to transfer lap" is
    // followed at once by "Failed to upload telemetry data".
    status.set_upload_status(sent ? "telemetry upload complete" : "Failed to upload telemetry data");
    return sent;
}

}  // namespace lapscope
