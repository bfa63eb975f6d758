#include "lapscope/data/ranking/ranking_reply.h"

#include <algorithm>

#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

constexpr std::string_view status_marker = "STATUS:";
constexpr std::string_view upload_marker = "UPLOAD_TO";

// The text from `position` on; empty past its end.
std::string_view after(std::string_view text, std::size_t position)
{
    return position < text.size() ? text.substr(position) : std::string_view{};
}

// Web servers often end the reply with a line break; it must not end the remote path.
std::string_view without_line_end(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(" \r\n");
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

}  // namespace

RankingReply parse_ranking_reply(std::string_view body, std::string_view unable_to_connect)
{
    const std::string reply = trim(without_line_end(body));
    const std::size_t marker = reply.find(status_marker);
    const std::string status = marker == std::string::npos ? "-1:" + std::string(unable_to_connect)
                                                           : reply.substr(marker + status_marker.size());

    // The code ends before the first ":"; without one, or with one in first place, the code is
    // the first character and the message starts at the third.
    const std::size_t colon = status.find(':');
    const std::size_t code_length = colon == std::string::npos ? 1 : std::max<std::size_t>(colon, 1);
    RankingReply parsed;
    parsed.code = trim(status.substr(0, std::min(code_length, status.size())));
    const std::string rest = trim(after(status, code_length + 1));
    const std::size_t hash = rest.find('#');
    parsed.message = rest.substr(0, hash);
    parsed.extra = hash == std::string::npos ? std::string{} : rest.substr(hash + 1);
    return parsed;
}

std::optional<std::string> upload_path(std::string_view extra)
{
    if (!extra.starts_with(upload_marker))
        return std::nullopt;
    const std::size_t colon = extra.find(':');
    return std::string(colon == std::string_view::npos ? extra : extra.substr(colon + 1));
}

}  // namespace lapscope
