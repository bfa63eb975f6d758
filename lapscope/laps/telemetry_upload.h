#pragma once

#include <filesystem>
#include <string_view>

namespace lapscope {

struct DataContext;
class UploadStatusLine;

// Sends `local_file` by FTP into `remote_path` ("/" or "\" separated: folder, then file name)
// on the ranking's FTP server (endpoint settings ftp_home, ftp_user, ftp_pass). Each step shows
// in the status line; after a failure it reads "Failed to upload telemetry data", and why goes
// to the debug log. A remote path with a control character is refused before anything is
// sent, and so is a stored FTP password that cannot be opened. True when the file was sent.
bool ftp_upload_telemetry(DataContext& context, UploadStatusLine& status, const std::filesystem::path& local_file,
                          std::string_view remote_path);

}  // namespace lapscope
