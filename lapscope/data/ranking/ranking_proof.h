#pragma once

// The two proofs of origin a ranking submission carries, `valcode` and `lapuid`; the ranking
// service recomputes both with the same chosen values.

#include <cstdint>
#include <string>
#include <string_view>

namespace lapscope {

// From the text of the trimmed user name, car and track identifiers, aids and version, joined,
// and the lap time in milliseconds. Never negative.
std::int64_t make_valcode(std::string_view text, std::int64_t lap_ms);

// A whole number as capital letters; a negative number is written as its magnitude.
std::string number_to_letters(std::int64_t number);

// 16 capital letters from the text of the track and car identifiers, the outing's DATE and the
// lap path signature, joined, and the sector and lap times in milliseconds.
std::string make_lapuid(std::string_view text, std::int64_t sector1_ms, std::int64_t sector2_ms, std::int64_t lap_ms);

}  // namespace lapscope
