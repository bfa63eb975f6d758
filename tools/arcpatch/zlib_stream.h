#pragma once

#include <string>
#include <string_view>

namespace arcpatch {

// One complete zlib stream (header, deflate data, Adler-32) of `data` at level 9.
// Throws Failure with zlib's message when compression fails.
std::string compress_stream(std::string_view data);

}  // namespace arcpatch
