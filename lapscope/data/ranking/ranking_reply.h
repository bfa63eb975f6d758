#pragma once

// The world ranking's answer to a submission: "STATUS:" followed by a code, ":", a message and
// optionally "#" and an extra that may ask for the lap's upload.

#include <optional>
#include <string>
#include <string_view>

namespace lapscope {

struct RankingReply {
    std::string code;  // "0": the lap was accepted
    std::string message;
    std::string extra;  // after the first "#" of the message part; empty without one
};

// The reply in `body` (the whole reply; blanks at both ends and line breaks at its end are
// trimmed here); a body without "STATUS:" reads as code "-1" with `unable_to_connect` as the
// message.
RankingReply parse_ranking_reply(std::string_view body, std::string_view unable_to_connect);

// The remote path an extra "UPLOAD_TO:<path>" asks the lap to be uploaded to (the whole extra
// when it has no ":"); nothing when the extra does not begin with "UPLOAD_TO".
std::optional<std::string> upload_path(std::string_view extra);

}  // namespace lapscope
