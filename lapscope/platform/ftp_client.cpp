#include "lapscope/platform/ftp_client.h"

#include <cstdio>

#include "lapscope/data/base/stdio_file.h"
#include "lapscope/data/text/url_encoding.h"
#include "lapscope/platform/curl_transfer.h"

namespace lapscope {

namespace {

// A folder or file name as the path of an FTP address: every byte but "/" percent-encoded, so
// blanks and other characters reach the server as they are; curl decodes it before sending.
std::string address_path(const std::string& path)
{
    std::string encoded;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        encoded += url_encode(path.substr(start, slash - start)) + '/';
        start = slash + 1;
    }
    return encoded + url_encode(path.substr(start));
}

}  // namespace

FtpSession::FtpSession(FtpLogin login, std::function<void()> while_waiting, const TransferLimits& limits)
    : login_(std::move(login))
    , transfer_(std::make_unique<CurlTransfer>(limits, std::move(while_waiting)))
{
    CURL* curl = transfer_->handle();
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, login_.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, login_.password.c_str());
    // Passive mode with PASV, binary transfers, the folder changed in one step as given.
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
}

FtpSession::~FtpSession() = default;

bool FtpSession::connect()
{
    curl_easy_setopt(transfer_->handle(), CURLOPT_NOBODY, 1L);
    return run("");
}

bool FtpSession::change_folder(const std::string& folder)
{
    const std::string path = folder.empty() || folder.ends_with('/') ? folder : folder + '/';
    curl_easy_setopt(transfer_->handle(), CURLOPT_NOBODY, 1L);
    if (!run(path))
        return false;
    folder_ = path;
    return true;
}

bool FtpSession::put_file(const std::filesystem::path& local_file, const std::string& remote_name)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(local_file, error);
    StdioFile file(error ? nullptr : std::fopen(local_file.c_str(), "rbe"));
    if (!file) {
        error_ = "cannot read " + local_file.string();
        return false;
    }
    CURL* curl = transfer_->handle();
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READDATA, file.get());
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    const bool sent = run(folder_ + remote_name);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    return sent;
}


std::string FtpSession::address_of(const std::string& path) const
{
    // A leading "/" names the server's root: encoded, it reaches CWD as the first character.
    const bool from_root = path.starts_with('/');
    return "ftp://" + login_.server + "/" + (from_root ? "%2F" : "") + address_path(from_root ? path.substr(1) : path);
}

bool FtpSession::run(const std::string& path)
{
    transfer_->set_address(address_of(path));
    const bool done = transfer_->perform();
    error_ = transfer_->error_text();
    return done;
}

}  // namespace lapscope
