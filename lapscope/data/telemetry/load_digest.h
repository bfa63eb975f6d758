#pragma once

// The digest of a telemetry file being loaded, taken on a thread of its own while the read goes
// on, so that it costs the load no time.

#include <cstdint>
#include <optional>
#include <thread>

#include "lapscope/data/base/file_digest.h"
#include "lapscope/data/telemetry/telemetry_load_seams.h"

namespace lapscope {

class LoadDigest {
public:
    // Begins the digest of `file`'s first `length` bytes. Where no thread can be started, it is
    // left for `get`.
    LoadDigest(const ReadOnlyFile& file, int64_t length, const TelemetryLoadSeams& seams);
    // Stops the digest where it is: a load that does not keep it waits for no more of it.
    ~LoadDigest() = default;
    LoadDigest(const LoadDigest&) = delete;
    LoadDigest& operator=(const LoadDigest&) = delete;

    // The digest, waited for, or taken here when no thread took it.
    std::optional<FileDigest> get();

private:
    const ReadOnlyFile& file_;
    int64_t length_;
    std::optional<FileDigest> digest_;
    std::jthread thread_;  // last: gone before what it writes
};

}  // namespace lapscope
