#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "lapscope/platform/transfer_limits.h"

namespace lapscope {

class CurlTransfer;

// The FTP server and login of an upload. `server` is a host name or address with an optional
// ":port"; without one the standard FTP port is used.
struct FtpLogin {
    std::string server;
    std::string user;
    std::string password;
};

// One FTP connection in passive binary mode, step by step, so each step can fail on its own:
// connect and log in, change the folder, send a file. Every step has the time limits; the
// connection closes with the object.
class FtpSession {
public:
    FtpSession(FtpLogin login, std::function<void()> while_waiting, const TransferLimits& limits = lap_upload_limits);
    ~FtpSession();

    // Connects and logs in; false when the server cannot be reached or refuses the login.
    bool connect();
    // Makes `folder` (as the server names it, "/" separated) the current folder; an empty
    // folder stays in the login folder.
    bool change_folder(const std::string& folder);
    // Sends `local_file` in binary mode as `remote_name` into the current folder.
    bool put_file(const std::filesystem::path& local_file, const std::string& remote_name);

    // What went wrong in the last step; empty after success.
    const std::string& error_text() const { return error_; }

private:
    std::string address_of(const std::string& path) const;
    bool run(const std::string& path);

    FtpLogin login_;
    std::unique_ptr<CurlTransfer> transfer_;
    std::string folder_;  // the current folder, as an address path ends
    std::string error_;
};

}  // namespace lapscope
