/*
 * Saves one lap with the rows of its outing as a lap file, changing nothing in the store.
 * LapEncoder builds the whole body in memory, writing in a fixed order: lap fields, kept channel
 * names, rows of the lap window, one zero per outing column, the car setup and the end mark.
 * save_lap_file then puts a checksum line over that body in front and hands the full text to
 * replace_file. A LapNotSaved or std::out_of_range that escapes the encoder becomes a message and
 * a false result before any file is touched.
 */
#include "lapscope/data/lap_files/lap_file_writer.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lapscope/data/base/binary_io.h"
#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/file_signature.h"
#include "lapscope/data/base/replace_file.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/lap_files/char_shift_scrambler.h"
#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/store/series_block.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

// A lap block holds five values from its start: offset 0, written as the lap's first long, then
// start time, end time and two sector values. encode checks that offset 4 still lies within
// tape_used.
constexpr int lap_values = 5;

// Why a lap cannot be saved, in words for the user.
class LapNotSaved : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Counted texts longer than the readers accept would make a file that no reader loads.
void write_text(std::ostream& out, const std::string& text, const char* what)
{
    // The check runs before anything is written, so the throw stops encode early. The message
    // continues "The lap cannot be saved:", e.g. "its lap text is longer than N characters".
    if (static_cast<int64_t>(text.size()) > max_counted_string_length)
        throw LapNotSaved(std::string("its ") + what + " is longer than " + std::to_string(max_counted_string_length) +
                          " characters");
    write_counted_string(out, text);
}

// Channel ids are kept as floats in the tape. A value outside 0..max_channels maps to 0, and so
// does NaN, which fails both comparisons. Fractions are cut off, e.g. 3.7 gives 3.
int stored_id(float value)
{
    return value >= 0.0f && value <= static_cast<float>(TelemetryStore::max_channels) ? static_cast<int>(value) : 0;
}

// The id of a channel name without adding it to the table; 0 when the table lacks it.
int known_channel_id(const TelemetryStore& store, std::string_view name)
{
    // Ids run from 1 to channel_count. The first case-blind match wins.
    for (int id = 1; id <= store.channel_count; ++id)
        if (equal_ignoring_case(store.channel_names[static_cast<std::size_t>(id)], name))
            return id;
    return 0;
}

// Every row is written, or with detail 1 every s-th row, s growing with the outing's rows (all
// of them, not only the lap's) per second of lap time. A lap time of 0 keeps every row.
int thinning_step(int detail, int outing_rows, float lap_time)
{
    // Example with upload detail: an outing of 6000 rows and a lap time of 120 s gives 50 rows per
    // second, so step 4. The same lap in an outing of 2000 rows gives 16.7, so step 1. A negative
    // lap time gives a negative rate and so step 1.
    if (detail < lap_file::upload_detail || lap_time == 0.0f)
        return 1;
    const double rows_per_second = outing_rows / static_cast<double>(lap_time);
    if (rows_per_second > 40)
        return 4;
    if (rows_per_second > 30)
        return 3;
    if (rows_per_second > 20)
        return 2;
    return 1;
}

// The last car setup block of the outing; 0 for none.
int setup_block(const TelemetryStore& store, int outing)
{
    // The loop does not stop at a match, so a later setup block of the same outing replaces an
    // earlier one.
    int found = 0;
    for (int block = 1; block <= store.block_count; ++block)
        if (store.block_type[static_cast<std::size_t>(block)] == block_car_setup &&
            store.block_parent[static_cast<std::size_t>(block)] == outing)
            found = block;
    return found;
}

// encode appends to out_ and kept_ and sets outing_ and rows_, so each encoder serves one encode
// call.
class LapEncoder {
public:
    LapEncoder(const TelemetryStore& store, int lap, int detail) : store_(store), lap_(lap), detail_(detail) {}

    // Fields after the checksum line.
    std::string encode()
    {
        // The block must exist and its five lap values must lie within the used tape before any of
        // them is read.
        if (lap_ < 1 || lap_ > store_.block_count ||
            store_.block_start[static_cast<std::size_t>(lap_)] + lap_values - 1 > store_.tape_used)
            throw LapNotSaved("it is no lap of the loaded data");
        // The lap's parent block is its outing, and series_block gives the layout of that outing's
        // rows, or nothing when it has none.
        outing_ = store_.block_parent[static_cast<std::size_t>(lap_)];
        const auto rows = series_block(store_, outing_);
        if (!rows)
            throw LapNotSaved("its outing holds no rows");
        rows_ = *rows;

        write_lap();
        write_channels();
        write_rows();
        // The count of zeros follows the outing's columns, not the number of kept channels.
        for (int column = 1; column <= rows_.columns; ++column)
            write_single(out_, 0.0);
        write_setup();
        write_single(out_, lap_file::end_mark);
        return out_.str();
    }

private:
    float lap_value(int offset) const { return store_.at(lap_, offset); }
    int channel_id(int column) const
    {
        // rows_.ids is the tape index just before the row of channel ids, so column 1 reads the
        // first id.
        return stored_id(store_.sample_tape[rows_.ids + static_cast<std::size_t>(column)]);
    }

    void write_lap()
    {
        const float start = lap_value(1);
        const float end = lap_value(2);
        // The weights are applied in double and rounded to single precision. The check sum is
        // taken over these same rounded floats that are written.
        const float weighted_lap_time = to_single(static_cast<double>(end - start) * chosen::lap_time_weight);
        const float weighted_sector1 = to_single(static_cast<double>(lap_value(3)) * chosen::sector1_weight);
        const float weighted_sector2 = to_single(static_cast<double>(lap_value(4)) * chosen::sector2_weight);

        write_text(out_, scramble_text(store_.block_desc[static_cast<std::size_t>(outing_)], chosen::lap_text_shift),
                   "outing text");
        // The value at offset 0 is a float in the tape and is written as a long.
        write_long(out_, lap_value(0));
        write_single(out_, start);
        write_single(out_, end);
        write_single(out_, weighted_lap_time);
        write_single(out_, weighted_sector1);
        write_single(out_, weighted_sector2);
        write_single(out_, timing_check_sum(weighted_lap_time, weighted_sector1, weighted_sector2));
        write_long(out_, lap_file::extra_count);
        for (double extra : store_.block_extra[static_cast<std::size_t>(lap_)])
            write_single(out_, extra);
        write_counted_string(out_, std::string(lap_file::lap_label));
        write_text(out_, scramble_text(store_.block_desc[static_cast<std::size_t>(lap_)], chosen::lap_text_shift),
                   "lap text");
        write_long(out_, store_.block_type[static_cast<std::size_t>(lap_)]);
    }

    void write_channels()
    {
        // A column is kept when its channel's level is at least detail_, in column order. kept_
        // then decides the cells write_rows writes.
        for (int column = 1; column <= rows_.columns; ++column)
            if (channel_level(store_.channel_name(channel_id(column))) >= detail_)
                kept_.push_back(column);
        write_long(out_, static_cast<double>(kept_.size()));
        for (int column : kept_)
            write_text(out_, store_.channel_name(channel_id(column)), "channel name");
    }

    // The first row of the lap window and then every s-th row of it.
    void write_rows()
    {
        // Without a "time" channel in the table or the outing, no rows are written. The channel
        // names and the trailing column zeros still are.
        const int time_id = known_channel_id(store_, "time");
        const int time_column = time_id == 0 ? 0 : column_of(store_, rows_, time_id);
        if (time_column == 0)
            return;
        // The window reaches window_margin beyond the lap's start and end times, and every outing
        // row whose time falls in it counts.
        const float from = lap_value(1) - lap_file::window_margin;
        const float to = lap_value(2) + lap_file::window_margin;
        const int step = thinning_step(detail_, rows_.rows, lap_value(2) - lap_value(1));

        int counter = 0;
        for (int row = 1; row <= rows_.rows; ++row) {
            const float time = store_.sample_tape[rows_.cell(row, time_column)];
            // A NaN time fails both comparisons and is skipped.
            if (!(time >= from && time <= to))
                continue;
            // counter counts only rows in the window. With step 3 and seven rows in the window,
            // the 1st, 4th and 7th are written.
            if (counter == 0)
                for (int column : kept_)
                    write_single(out_, store_.sample_tape[rows_.cell(row, column)]);
            counter = (counter + 1) % step;
        }
    }

    void write_setup()
    {
        const int setup = setup_block(store_, outing_);
        if (setup == 0)
            return;
        // The first tape value of a setup block is its byte count, and the bytes follow it.
        const int64_t start = store_.block_start[static_cast<std::size_t>(setup)];
        // A start beyond the used tape gives -1, which the check below refuses.
        const double count = start <= store_.tape_used ? store_.sample_tape[static_cast<std::size_t>(start)] : -1.0;
        // The count must be a non-negative whole number, and its bytes must end within the used
        // tape.
        if (!(count >= 0 && count == std::floor(count) && static_cast<double>(start) + count <= store_.tape_used))
            throw LapNotSaved("its car setup is damaged");

        write_single(out_, lap_file::setup_mark);
        write_text(out_, scramble_text(store_.block_desc[static_cast<std::size_t>(setup)], chosen::lap_setup_shift),
                   "car setup text");
        write_single(out_, count);
        // Each byte is encoded together with its position, 1 to count.
        for (int position = 1; position <= static_cast<int>(count); ++position)
            write_single(out_,
                         encode_setup_byte(store_.sample_tape[static_cast<std::size_t>(start + position)], position));
    }

    const TelemetryStore& store_;
    const int lap_;
    const int detail_;
    int outing_ = 0;
    SeriesBlock rows_;
    std::vector<int> kept_;
    // Binary mode keeps the bytes exactly as written.
    std::ostringstream out_{std::ios::binary};
};

}  // namespace

bool save_lap_file(DataContext& context, const std::filesystem::path& path, int lap, int detail)
{
    std::string body;
    try {
        body = LapEncoder(context.store, lap, detail).encode();
    } catch (const LapNotSaved& reason) {
        context.dialogs.message_box("The lap cannot be saved:\r\n" + std::string(reason.what()), MessageIcon::critical,
                                    MessageButtons::ok);
        return false;
    } catch (const std::out_of_range&) {
        context.dialogs.message_box("The lap cannot be saved:\r\nits values do not fit the lap file",
                                    MessageIcon::critical, MessageButtons::ok);
        return false;
    }

    // The signature covers the body only, not the checksum line itself. The line ends in CR LF.
    const std::string checksum_line = std::string(lap_file::checksum_key) + "=" + binary_signature(body) + "\r\n";
    // replace_file returns a failure text when the file could not be replaced, and nothing on
    // success.
    if (const auto failure = replace_file(path, checksum_line + body)) {
        context.dialogs.message_box("The lap file cannot be written:\r\n" + shown_full_path(path) + "\r\n" + *failure,
                                    MessageIcon::critical, MessageButtons::ok);
        return false;
    }
    return true;
}

}  // namespace lapscope
