#include "lapscope/data/lap_files/lap_file_reader.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lapscope/data/base/binary_io.h"
#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/file_signature.h"
#include "lapscope/data/base/whole_file.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/host/pump.h"
#include "lapscope/data/lap_files/char_shift_scrambler.h"
#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/path_text.h"

namespace lapscope {

namespace {

constexpr float no_time = 99999.0f;
constexpr const char* upload_refused = " UPLOAD_ALLOWED=NO";

struct SetupPart {
    std::string description;  // unshifted
    std::vector<float> bytes;
};

// Everything a lap file holds, read and checked before the store is touched.
struct LapFileContent {
    LapFileHeader header;
    int16_t block_type = 0;
    std::vector<std::string> channels;
    std::string bytes;  // the file's; the rows stay in them
    std::size_t rows_offset = 0;
    std::size_t row_count = 0;  // of channels.size() singles each
    std::vector<SetupPart> setups;
};

enum class LapKind { chosen_lap, reference_lap, current_track_reference_lap };

void refuse(Dialogs& dialogs, const std::string& text)
{
    dialogs.message_box(text, MessageIcon::critical, MessageButtons::ok);
}

SetupPart read_setup_part(std::istream& in)
{
    SetupPart setup;
    setup.description = unscramble_text(read_counted_string(in), chosen::lap_setup_shift);
    const float count = read_single(in);
    if (!(count >= 0.0f && static_cast<double>(count) <= std::numeric_limits<int32_t>::max() &&
          count == std::floor(count)))
        throw FileFormatError("setup byte count that is no count");
    for (int position = 1; position <= static_cast<int>(count); ++position)
        setup.bytes.push_back(decode_setup_byte(read_single(in), position));
    return setup;
}

LapFileContent read_content(std::istringstream& in, Pump& pump)
{
    LapFileContent content;
    content.header = read_lap_file_header(in);

    const int32_t type = read_long(in);
    if (type < std::numeric_limits<int16_t>::min() || type > std::numeric_limits<int16_t>::max())
        throw FileFormatError("block type out of range");
    content.block_type = static_cast<int16_t>(type);

    const int32_t channels = read_long(in);
    if (channels < 0 || channels > lap_file::max_channels)
        throw FileFormatError("lap file with " + std::to_string(channels) + " channels");
    for (int32_t c = 0; c < channels; ++c)
        content.channels.push_back(read_counted_string(in));

    // The rows end at the first one whose values add up to exactly 0. They are only counted
    // here: copied out, they took as much fresh memory again before going onto the tape.
    const std::string_view bytes = in.view();
    const std::size_t row_bytes = content.channels.size() * sizeof(float);
    content.rows_offset = static_cast<std::size_t>(in.tellg());
    for (std::size_t row = content.rows_offset;; row += row_bytes) {
        if (bytes.size() - row < row_bytes)
            throw FileFormatError("file ends inside a 4-byte value");
        double sum = 0;
        for (std::size_t value = row; value < row + row_bytes; value += sizeof(float))
            sum += single_in(bytes.data() + value);
        if (sum == 0) {
            in.seekg(static_cast<std::streamoff>(row + row_bytes));
            break;
        }
        ++content.row_count;
        pump.pump_messages();
    }

    // The trailer: the end row's zeros and the end mark are passed over.
    while (!at_end_of_file(in))
        if (read_single(in) == lap_file::setup_mark)
            content.setups.push_back(read_setup_part(in));
    // Lap, outing and setups must fit even an emptied block table.
    if (content.setups.size() + 2 > TelemetryStore::max_blocks)
        throw FileFormatError("lap file with too many setup parts");
    return content;
}

// The lap's five values: lap number 1 and the stored times, the splits unweighted.
std::vector<float> lap_values(const LapFileHeader& header)
{
    return {1.0f, header.start_time, header.end_time,
            to_single(static_cast<double>(header.weighted_sector1) / chosen::sector1_weight),
            to_single(static_cast<double>(header.weighted_sector2) / chosen::sector2_weight)};
}

bool push_all(TelemetryStore& store, const std::vector<float>& values)
{
    for (float value : values)
        if (!store.push_value(value))
            return false;
    return true;
}

bool push_rows(TelemetryStore& store, const LapFileContent& content)
{
    const char* rows = content.bytes.data() + content.rows_offset;
    const std::size_t values = content.row_count * content.channels.size();
    for (std::size_t i = 0; i < values; ++i)
        if (!store.push_value(single_in(rows + i * sizeof(float))))
            return false;
    return true;
}

// The outing's series header: 1, the row count, the column count and the columns' channel ids
// (names the table lacks are added); nothing when the channel-name table is full.
std::optional<std::vector<float>> outing_header(TelemetryStore& store, const LapFileContent& content)
{
    const std::size_t columns = content.channels.size();
    std::vector<float> header{1.0f, static_cast<float>(columns == 0 ? 0 : content.row_count),
                              static_cast<float>(columns)};
    for (const std::string& name : content.channels) {
        const int id = store.channel_index(name);
        if (id == 0)
            return std::nullopt;
        header.push_back(static_cast<float>(id));
    }
    return header;
}

// The lap, its outing and its setups as new blocks; 0, with the store as it was, when they do
// not fit.
int store_content(TelemetryStore& store, const LapFileContent& content, const std::vector<float>& times,
                  int16_t outing_type, std::uintmax_t file_size)
{
    const TelemetryStore::Checkpoint before = store.checkpoint();
    const auto fail = [&] {
        store.restore(before);
        return 0;
    };
    if (file_size > static_cast<std::uintmax_t>(std::numeric_limits<int>::max()) ||
        !store.reserve_store_space(static_cast<int>(file_size)))
        return fail();

    const int lap = store.open_block(content.block_type, 0, content.header.lap_text);
    if (lap == 0 || !push_all(store, times))
        return fail();
    for (std::size_t i = 0; i < content.header.extras.size(); ++i)
        store.block_extra[static_cast<std::size_t>(lap)][i] = content.header.extras[i];

    const int outing = store.open_block(outing_type, 0, content.header.outing_text);
    if (outing == 0)
        return fail();
    store.block_parent[static_cast<std::size_t>(lap)] = static_cast<int16_t>(outing);
    const auto header = outing_header(store, content);
    if (!header || !push_all(store, *header) || !push_rows(store, content))
        return fail();

    for (const SetupPart& setup : content.setups)
        if (store.open_block(block_car_setup, static_cast<int16_t>(outing), setup.description) == 0 ||
            !store.push_value(static_cast<float>(setup.bytes.size())) || !push_all(store, setup.bytes))
            return fail();
    return lap;
}

// The number as the standard number text: a blank before a value that is not negative.
std::string number_text(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    return (value >= 0 ? " " : "") + std::string(text);
}

// The stored times, or 0 / 99999 after telling the user when their check sum fails. One box
// names the file and both sums, so the numbers are not left to stand alone.
std::vector<float> checked_lap_values(const LapFileHeader& header, const std::filesystem::path& path, Dialogs& dialogs)
{
    const float recomputed = timing_check_sum(header.weighted_lap_time, header.weighted_sector1,
                                              header.weighted_sector2);
    if (std::abs(static_cast<double>(header.timing_sum) - recomputed) <= chosen::lap_timing_tolerance)
        return lap_values(header);
    dialogs.message_box("invalid checksum in lap timing data\r\n" + shown_path(path) + "\r\nstored sum" +
                            number_text(header.timing_sum) + "\r\ncomputed sum" + number_text(recomputed) +
                            "\r\nThe lap is loaded without its times",
                        MessageIcon::none, MessageButtons::ok);
    return {1.0f, 0.0f, no_time, no_time, no_time};
}

// The file's content, checked as `kind` asks; nothing, after telling the user, for a file that
// is refused.
std::optional<LapFileContent> read_lap_file(std::string bytes, const std::filesystem::path& path, LapKind kind,
                                            Pump& pump, Dialogs& dialogs)
{
    const bool chosen_lap = kind == LapKind::chosen_lap;
    std::istringstream in(std::move(bytes), std::ios::binary);  // taken over, not copied
    const std::optional<std::string> checksum = read_checksum_line(in);
    if (chosen_lap && checksum && *checksum != binary_signature(in.view())) {
        refuse(dialogs, "File fails checksum...\r\n" + shown_path(path) + "\r\nIt cannot be loaded");
        return std::nullopt;
    }

    LapFileContent content;
    try {
        content = read_content(in, pump);
    } catch (const FileFormatError& error) {
        refuse(dialogs,
               "The lap file is damaged:\r\n" + shown_path(path) + "\r\n" + error.what() + "\r\nIt cannot be loaded");
        return std::nullopt;
    }
    content.bytes = std::move(in).str();  // taken back, not copied
    if (!chosen_lap)
        return content;

    // Versions compare as text, character by character.
    const std::string version = get_field_value(content.header.outing_text, "VERSION");
    if (version > "1.39" && !checksum) {
        refuse(dialogs, "Checksum header missing\r\n" + shown_path(path) + "\r\nCannot load file");
        return std::nullopt;
    }
    if (version < "2.0") {
        content.header.outing_text += upload_refused;
        content.header.lap_text += upload_refused;
    }
    return content;
}

std::optional<int> load(DataContext& context, const std::filesystem::path& path, LapKind kind)
{
    TelemetryStore& store = context.store;
    Dialogs& dialogs = context.dialogs;
    const bool chosen_lap = kind == LapKind::chosen_lap;

    std::string failure;
    auto bytes = read_whole_file(path, failure);
    if (!bytes) {
        context.log.debug_log("Lap file " + path.string() + " cannot be read: " + failure);
        refuse(dialogs, "The lap file cannot be read:\r\n" + shown_path(path));
        return std::nullopt;
    }
    const std::size_t file_size = bytes->size();
    const auto content = read_lap_file(std::move(*bytes), path, kind, context.feedback, dialogs);
    if (!content)
        return std::nullopt;

    // By track name, not by the track file name, so a lap joins the telemetry of its own track.
    const std::string track = lap_file_track(content->header.outing_text);
    if (make_name_key(track) != make_name_key(store.current_track)) {
        if (kind == LapKind::current_track_reference_lap) {
            refuse(dialogs,
                   "The reference lap file\r\n" + shown_path(path) + "\r\nbelongs to another track and is not used");
            return std::nullopt;
        }
        store.start_new_data_set(track);
    }

    const std::vector<float> times = chosen_lap ? checked_lap_values(content->header, path, dialogs)
                                                : lap_values(content->header);
    const int lap = store_content(store, *content, times, chosen_lap ? block_outing : block_reference_outing,
                                  file_size);
    if (lap == 0) {
        refuse(dialogs, "The lap does not fit into the loaded data:\r\n" + shown_path(path));
        return std::nullopt;
    }
    auto& extras = store.block_extra[static_cast<std::size_t>(lap)];
    extras[0] = 1;
    extras[1] = chosen_lap ? store.lap_colours.next_lap_colour() : rgb(100, 100, 100);
    return lap;
}

}  // namespace

std::optional<int> load_lap_file(DataContext& context, const std::filesystem::path& path)
{
    return load(context, path, LapKind::chosen_lap);
}

std::optional<int> load_reference_lap(DataContext& context, const std::filesystem::path& path)
{
    return load(context, path, LapKind::reference_lap);
}

std::optional<int> load_current_track_reference_lap(DataContext& context, const std::filesystem::path& path)
{
    return load(context, path, LapKind::current_track_reference_lap);
}

}  // namespace lapscope
