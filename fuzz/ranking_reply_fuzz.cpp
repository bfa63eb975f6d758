// The ranking's reply to a submission: any body must parse without crash or overrun, and the
// remote path it may name is the text after "UPLOAD_TO" and its ":".

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "lapscope/data/ranking/ranking_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const lapscope::RankingReply reply = lapscope::parse_ranking_reply(body, "unable to connect");
    check(reply.message.find('#') == std::string::npos);
    check(reply.code.size() + reply.message.size() + reply.extra.size() <= size + 20);
    if (const auto path = lapscope::upload_path(reply.extra))
        check(path->size() <= reply.extra.size());
    return 0;
}
