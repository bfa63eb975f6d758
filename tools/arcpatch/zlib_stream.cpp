/*
 * Compresses a whole buffer into one zlib stream with a single compress2 call, throwing Failure
 * with zlib's message when it fails.
 */
#include "zlib_stream.h"

#include "file_io.h"

#include <zlib.h>

namespace arcpatch {

std::string compress_stream(std::string_view data)
{
    // compressBound gives the most compress2 can write for this input, so the buffer never runs
    // short; compress2 then sets stored_size to the bytes actually written.
    uLongf stored_size = compressBound(static_cast<uLong>(data.size()));
    std::string stored(stored_size, '\0');
    const int result = compress2(reinterpret_cast<Bytef*>(stored.data()), &stored_size,
                                 reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                                 Z_BEST_COMPRESSION);
    if (result != Z_OK)
        throw Failure(std::string("Compression failed: ") + zError(result));
    // Drops the zero-filled tail past what compress2 wrote.
    stored.resize(stored_size);
    return stored;
}

}  // namespace arcpatch
