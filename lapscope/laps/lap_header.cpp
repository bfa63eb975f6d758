/*
 * Reads a lap file's header text and returns one listed field from it. header_text opens the file,
 * skips its checksum line, reads the header, joins the outing and lap texts and keeps that text
 * with its path. read_lap_header_field then reads each column from the kept text, and forget drops
 * it once the file is gone.
 */
#include "lapscope/laps/lap_header.h"

#include <fstream>

#include "lapscope/data/base/file_format_error.h"
#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/name_text.h"

namespace lapscope {

std::string LapHeaderReader::read_lap_header_field(const std::filesystem::path& path, LapHeaderField field)
{
    // May throw FileFormatError from the read; it is not caught here.
    const std::string& text = header_text(path);
    switch (field) {
    case LapHeaderField::circuit:
        // The circuit is derived from the track named in the header, not read as a plain item.
        return title_case(track_display_name(lap_file_track(text)));
    case LapHeaderField::driver:
        return get_field_value(text, "DRIVER");
    case LapHeaderField::team:
        return get_field_value(text, "VEH");
    case LapHeaderField::lap_time:
        return get_field_value(text, "LAPTIME");
    case LapHeaderField::date:
        return get_field_value(text, "DATE");
    }
    // Only reached for a value outside the five enumerators; gives an empty field.
    return {};
}

void LapHeaderReader::forget(const std::filesystem::path& path)
{
    // Another path leaves the kept header in place.
    if (path == cached_path_) {
        cached_path_.clear();
        cached_text_.clear();
    }
}

const std::string& LapHeaderReader::header_text(const std::filesystem::path& path)
{
    // The emptiness test stops an empty path argument from matching when nothing is kept.
    if (!cached_path_.empty() && path == cached_path_)
        return cached_text_;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileFormatError("the file cannot be opened");
    read_checksum_line(in);
    const LapFileHeader header = read_lap_file_header(in);
    // The blank joins both texts so one key search covers items from either part.
    cached_text_ = header.outing_text + " " + header.lap_text;
    // Both members change only after a full read, so a throw keeps the previous header.
    cached_path_ = path;
    return cached_text_;
}

}  // namespace lapscope
