#pragma once

// Track map files, tracks/<track>.dat beside the program, little-endian:
//   segment count N   tagged number
//   N segments        five singles each: x1, z1, x2, z2, type
//   content check     tagged number
//   name check 1      single
//   name check 2      single
// A tagged number is a 16-bit type code followed by the value in that type's width. The two
// check derivations are shared with the track map maker, which writes the files.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "lapscope/data/base/file_format_error.h"
#include "lapscope/data/track_map/track_map.h"

namespace lapscope {

enum class TaggedType : int16_t {
    int16 = 2,
    int32 = 3,
    single = 4,
    double_precision = 5,
};

// Throws FileFormatError for an unknown type code or a file that ends inside the number.
double read_tagged_number(std::istream& in);
// Throws std::out_of_range for a value the type cannot hold (a fraction for the integer types).
void write_tagged_number(std::ostream& out, TaggedType type, double value);

// Throws FileFormatError when the file ends inside the record.
TrackSegment read_track_segment(std::istream& in);
void write_track_segment(std::ostream& out, const TrackSegment& segment);

// The content check of a file with `segment_count` segments whose boundary lines, in file
// order, are `boundary_lines`. Not finite when a coordinate is not.
double track_content_check(int segment_count, std::span<const TrackSegment> boundary_lines);

// The name check of a track: from the part of `map_track_name` after its last "/" or "\",
// upper-cased. A whole number below 2^24, so a single holds it exactly.
float track_name_check(std::string_view map_track_name);

// <program folder>/tracks/<name>.dat, where name is the part of `map_track_name` after its
// last "/" or "\": whatever the track is called, the file lies inside the tracks folder.
std::filesystem::path track_map_path(const std::filesystem::path& program_folder, std::string_view map_track_name);

}  // namespace lapscope
