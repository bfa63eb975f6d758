/*
 * Runs one GET through CurlTransfer and collects the body through keep_body. A transfer that
 * keep_body stopped at the size limit still counts as received.
 */
#include "lapscope/platform/http_client.h"

#include "lapscope/platform/curl_transfer.h"

namespace lapscope {

namespace {

constexpr char web_protocols[] = "http,https";
constexpr long max_redirects = 5;

// Keeps the body up to the limit, then ends the transfer: what follows is never read.
std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* reply)
{
    std::string& body = static_cast<HttpReply*>(reply)->body;
    // The body never grows past the limit, so room never underflows.
    const std::size_t room = chosen::ranking_reply_limit - body.size();
    body.append(data, std::min(size * count, room));
    // Taking fewer bytes than offered makes curl end the transfer with CURLE_WRITE_ERROR.
    return size * count <= room ? size * count : 0;
}

}  // namespace

HttpReply http_get(const std::string& address, const std::function<void()>& while_waiting, const TransferLimits& limits)
{
    HttpReply reply;
    CurlTransfer transfer(limits, while_waiting);
    transfer.set_address(address);
    CURL* curl = transfer.handle();
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, web_protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, web_protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, max_redirects);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);

    // A write error with a full body means keep_body stopped it: for example, with a limit of 1000
    // and 990 bytes held, a 20-byte chunk appends 10 and returns 0. Any other write error is a
    // failure.
    const bool cut_at_limit = !transfer.perform() && transfer.result() == CURLE_WRITE_ERROR &&
                              reply.body.size() == chosen::ranking_reply_limit;
    reply.received = transfer.result() == CURLE_OK || cut_at_limit;
    if (!reply.received) {
        // A partial body from a failed transfer is dropped.
        reply.body.clear();
        reply.error = transfer.error_text();
    }
    return reply;
}

}  // namespace lapscope
