#pragma once

// Names of tracks, drivers and cars as keys and as display texts.

#include <string>
#include <string_view>

namespace lapscope {

// The text without blanks and the punctuation " ,./?><[]}{;'\|:!#$%^&*()-=+", lower-cased:
// "Great Britain" gives "greatbritain". Keys name reference and saved lap files, identify tracks
// in ranking requests and decide whether new data belongs to the current track.
std::string make_name_key(std::string_view text);

// Plain letters a-z that begin a word upper-cased, plain letters A-Z elsewhere lower-cased; a
// word begins at the start and after blanks and "(": "north-EAST (b)" gives "North-east (B)".
std::string title_case(std::string_view text);

// The track name of a track file name: the text before the first "." in title case, so
// "alpha.xyz" gives "Alpha".
std::string track_name_from_file(std::string_view file_name);

// "Great Britain", "Monte Carlo", "San Marino" and "United States" for the keys greatbritain,
// monaco, sanmarino and unitedstates (any case); any other name unchanged.
std::string track_display_name(std::string_view track);

}  // namespace lapscope
