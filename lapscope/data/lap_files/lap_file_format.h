#pragma once

// The lap file (*.lap): one lap with the rows of its outing round it. Little-endian, no gaps:
//
//   "CHECKSUM=" + the byte signature of everything after this line + CR LF
//   outing text            counted text, shifted with the text shift
//   lap number             long
//   start, end time        singles, seconds on the outing's time channel
//   weighted lap time, weighted sector 1, weighted sector 2, timing check sum   singles
//   extra count n, then n singles (the lap's block extras; the writer writes 7)
//   "lap desc$"            counted text, plain
//   lap text               counted text, shifted with the text shift
//   block type             long (1)
//   channel count K, then K counted channel names (plain, lower case)
//   rows                   K singles each; the row count is not stored
//   end row                N singles 0.0, N being the outing's full column count
//   setup part (optional)  single 1.0, setup description shifted with the setup shift
//                          (counted), single L, then L singles (encode_setup_byte)
//   end mark               single -1.0
//
// A reader stops the rows at the first row whose values add up to 0 and passes over every
// trailer value other than a setup part's 1.0.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lapscope {

namespace lap_file {

inline constexpr std::string_view checksum_key = "CHECKSUM";
inline constexpr std::string_view lap_label = "lap desc$";
inline constexpr int extra_count = 7;
inline constexpr float setup_mark = 1.0f;
inline constexpr float end_mark = -1.0f;
// A lap's rows reach this many seconds before its start and after its end.
inline constexpr float window_margin = 5.0f;
// More channels than the channel-name table holds cannot come from this program.
inline constexpr int max_channels = 100;

// Detail levels of save_lap_file: every channel and row, or the upload copy's channels of
// levels 1 and 2 with thinned rows.
inline constexpr int all_detail = -1;
inline constexpr int upload_detail = 1;

}  // namespace lap_file

// 2 for time, distance, velocity and the position x, y, z; 1 for the driver's inputs and the
// car's accelerations, yaw, engine speed and gear; 0 for every other channel. Names are
// compared exactly, in lower case.
int channel_level(std::string_view name);

// A number rounded to single precision; beyond its range it becomes an infinity.
float to_single(double number);

// Sector 1 plus lap time plus sector 2, all weighted, added in that order in extended
// precision and rounded once to single; the reader recomputes it the same way.
float timing_check_sum(float weighted_lap_time, float weighted_sector1, float weighted_sector2);

// Setup byte number `position` (from 1) as stored in a lap file, and back. Reading back gives
// the byte only up to rounding; consumers round it.
float encode_setup_byte(float byte, int position);
float decode_setup_byte(float stored, int position);

// Everything before the block type: what the lap browser lists and the readers check.
struct LapFileHeader {
    std::string outing_text;  // unshifted
    int32_t lap_number = 0;
    float start_time = 0;
    float end_time = 0;
    float weighted_lap_time = 0;
    float weighted_sector1 = 0;
    float weighted_sector2 = 0;
    float timing_sum = 0;
    std::vector<float> extras;  // at most lap_file::extra_count
    std::string label;
    std::string lap_text;  // unshifted
};

// The track a lap file belongs to: the track name of its outing text's TRACK item (the
// simulator's track file name), the name the telemetry reader gives the same track.
std::string lap_file_track(const std::string& outing_text);

// The signature of the checksum line that a lap file begins with, when its first line begins
// with "CHECK"; the stream is then left after that line's line feed (after byte 256 when none
// of the first 256 bytes is one). Otherwise empty, with the stream back at its first byte.
std::optional<std::string> read_checksum_line(std::istream& in);

// Reads the header fields at the stream's position. Throws FileFormatError for a file that
// ends inside them, a counted text over 500 characters or an extra count outside 0 .. 7.
LapFileHeader read_lap_file_header(std::istream& in);

}  // namespace lapscope
