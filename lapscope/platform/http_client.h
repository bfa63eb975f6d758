#pragma once

#include <functional>
#include <string>

#include "lapscope/platform/transfer_limits.h"

namespace lapscope {

struct HttpReply {
    bool received = false;  // false: no connection, no answer in time, or a broken transfer
    std::string body;       // the reply's body, cut at chosen::ranking_reply_limit bytes
    std::string error;      // why nothing was received, without the address's query
};

// One synchronous GET of `address` (http or https, redirects followed), with no credentials
// and no body. An error status of the server still counts as received. `while_waiting` runs
// now and then until the reply is in, so the window can repaint.
HttpReply http_get(const std::string& address, const std::function<void()>& while_waiting,
                   const TransferLimits& limits = ranking_request_limits);

}  // namespace lapscope
