/*
 * Takes a file digest on a thread started through the load seams; get joins that thread, or takes
 * the digest itself when no thread started.
 */
#include "lapscope/data/telemetry/load_digest.h"

#include <system_error>

namespace lapscope {

LoadDigest::LoadDigest(const ReadOnlyFile& file, int64_t length, const TelemetryLoadSeams& seams)
    : file_(file)
    , length_(length)
{
    try {
        thread_ = seams.start_thread([this, &seams](std::stop_token stop) {
            digest_ = file_digest(file_, length_, stop);
            seams.digest_ended(digest_.has_value());
        });
    } catch (const std::system_error&) {
    }
}

std::optional<FileDigest> LoadDigest::get()
{
    // An empty jthread means start_thread threw, so the digest is taken here instead.
    if (!thread_.joinable())
        return file_digest(file_, length_);
    thread_.join();
    return digest_;
}

}  // namespace lapscope
