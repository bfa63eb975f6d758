/*
 * Turns a segment list into a track map file's contents. sealed_track_map derives the check values
 * from the segments and the track name, and track_map_bytes then writes the segments and checks in
 * file order.
 */
#include "tools/track_map_maker/track_map_writer.h"

#include <sstream>

#include "lapscope/data/base/binary_io.h"
#include "lapscope/data/track_map/track_map_format.h"

namespace lapscope {

TrackMapFileParts sealed_track_map(std::vector<TrackSegment> segments, std::string_view track_name)
{
    // The content check takes only the boundary segments, plus the total segment count, so other
    // segments change it only through the count.
    std::vector<TrackSegment> boundary_lines;
    for (const TrackSegment& segment : segments)
        if (segment.type == segment_boundary)
            boundary_lines.push_back(segment);
    TrackMapFileParts parts;
    parts.content_check = track_content_check(static_cast<int>(segments.size()), boundary_lines);
    parts.name_check_1 = parts.name_check_2 = track_name_check(track_name);
    parts.segments = std::move(segments);
    return parts;
}

std::string track_map_bytes(const TrackMapFileParts& parts)
{
    std::ostringstream out;
    write_tagged_number(out, TaggedType::int32, static_cast<double>(parts.segments.size()));
    for (const TrackSegment& segment : parts.segments)
        write_track_segment(out, segment);
    // The count and content check are written as tagged numbers, and the two name checks as
    // untagged singles.
    write_tagged_number(out, TaggedType::double_precision, parts.content_check);
    write_single(out, parts.name_check_1);
    write_single(out, parts.name_check_2);
    return std::move(out).str();
}

}  // namespace lapscope
