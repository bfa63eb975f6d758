#pragma once

// One libcurl easy handle with what every transfer of the program shares: the agent name,
// the time limits, the window kept alive while curl waits, and an error text that never shows
// an address's query (it may hold a password).

#include <curl/curl.h>
#include <functional>
#include <string>

#include "lapscope/platform/transfer_limits.h"

namespace lapscope {

class CurlTransfer {
public:
    CurlTransfer(const TransferLimits& limits, std::function<void()> while_waiting);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return handle_; }
    void set_address(const std::string& address);
    // Runs the transfer set up on the handle; true when it succeeded.
    bool perform();
    CURLcode result() const { return result_; }
    // What went wrong in the last transfer, without the address's query; empty after success.
    std::string error_text() const;

private:
    static int on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    CURL* handle_;
    std::function<void()> while_waiting_;
    std::string query_;  // the address's query, kept out of error texts
    CURLcode result_ = CURLE_OK;
    char error_buffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace lapscope
