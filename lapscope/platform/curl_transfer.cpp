/*
 * Wraps one libcurl easy handle. The constructor applies the shared agent name, time limits and
 * progress callback. set_address() records the query to hide, perform() runs the transfer, and
 * error_text() builds the message from the error buffer or the result code.
 */
#include "lapscope/platform/curl_transfer.h"

namespace lapscope {

namespace {

constexpr char agent_name[] = "lapscope";

}  // namespace

CurlTransfer::CurlTransfer(const TransferLimits& limits, std::function<void()> while_waiting)
    : handle_(curl_easy_init())
    , while_waiting_(std::move(while_waiting))
{
    if (!handle_)
        return;
    curl_easy_setopt(handle_, CURLOPT_USERAGENT, agent_name);
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
    // Keeps curl from using signals for its timeouts.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, error_buffer_);
    // Progress must be switched on, or the callback below is never called.
    curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::on_progress);
    curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, this);
}

CurlTransfer::~CurlTransfer()
{
    if (handle_)
        curl_easy_cleanup(handle_);
}

void CurlTransfer::set_address(const std::string& address)
{
    const std::size_t question_mark = address.find('?');
    // The query includes its '?', so an error text loses "?…" whole.
    query_ = question_mark == std::string::npos ? std::string{} : address.substr(question_mark);
    curl_easy_setopt(handle_, CURLOPT_URL, address.c_str());
}

bool CurlTransfer::perform()
{
    // Cleared so that a message left by an earlier transfer on this handle is not reported again.
    error_buffer_[0] = '\0';
    result_ = handle_ ? curl_easy_perform(handle_) : CURLE_FAILED_INIT;
    return result_ == CURLE_OK;
}

std::string CurlTransfer::error_text() const
{
    if (result_ == CURLE_OK)
        return {};
    // The buffer holds curl's detailed message; the generic text for the code stands in when it is
    // empty.
    std::string text = error_buffer_[0] != '\0' ? error_buffer_ : curl_easy_strerror(result_);
    if (!query_.empty())
        for (std::size_t found = text.find(query_); found != std::string::npos; found = text.find(query_, found))
            text.erase(found, query_.size());
    return text;
}

int CurlTransfer::on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& transfer = *static_cast<CurlTransfer*>(self);
    if (transfer.while_waiting_)
        transfer.while_waiting_();
    // Returning zero lets the transfer go on.
    return 0;
}

}  // namespace lapscope
