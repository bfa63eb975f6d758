/*
 * Hashes the first bytes of an open file with 128-bit XXH3, streaming them through one reused 1
 * MiB buffer read by offset, and checks the stop token before each chunk.
 */
#include "lapscope/data/base/file_digest.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include <xxhash.h>

#include "lapscope/data/base/read_only_file.h"

namespace lapscope {

namespace {

// Large enough that a read costs little beside hashing it, small enough to stay in the cache.
constexpr std::size_t digest_chunk_bytes = std::size_t{1} << 20;

// Frees the hash state on every way out, the catch included.
struct HashStateFree {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

std::optional<FileDigest> file_digest(const ReadOnlyFile& file, int64_t length, std::stop_token stop)
{
    try {
        const std::unique_ptr<XXH3_state_t, HashStateFree> state(XXH3_createState());
        if (!state || XXH3_128bits_reset(state.get()) == XXH_ERROR)
            return std::nullopt;
        std::vector<uint8_t> chunk(digest_chunk_bytes);
        for (int64_t offset = 0; offset < length;) {
            if (stop.stop_requested())
                return std::nullopt;
            // Example: a length of 2.5 MiB asks for 1 MiB, 1 MiB, then 0.5 MiB.
            const auto wanted = static_cast<std::size_t>(std::min(length - offset,
                                                                  static_cast<int64_t>(digest_chunk_bytes)));
            const std::size_t read = file.read_at(offset, chunk.data(), wanted);
            XXH3_128bits_update(state.get(), chunk.data(), read);
            // A short read means the file ended: what came is hashed, and the digest is that of
            // the shorter file.
            if (read < wanted)
                break;
            offset += static_cast<int64_t>(read);
        }
        const XXH128_hash_t hash = XXH3_128bits_digest(state.get());
        return FileDigest{hash.high64, hash.low64};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace lapscope
