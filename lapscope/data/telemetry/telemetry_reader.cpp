#include "lapscope/data/telemetry/telemetry_reader.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <istream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "lapscope/data/base/binary_io.h"
#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/file_digest.h"
#include "lapscope/data/base/file_signature.h"
#include "lapscope/data/base/known_files.h"
#include "lapscope/data/base/program_folders.h"
#include "lapscope/data/base/read_only_file.h"
#include "lapscope/data/base/read_only_file_buffer.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/base/whole_file.h"
#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/machine_ids.h"
#include "lapscope/data/lap_files/reference_lookup.h"
#include "lapscope/data/store/store_snapshot.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/telemetry/car_setup.h"
#include "lapscope/data/telemetry/derived_channels.h"
#include "lapscope/data/telemetry/lap_blocks.h"
#include "lapscope/data/telemetry/lap_descriptions.h"
#include "lapscope/data/telemetry/load_digest.h"
#include "lapscope/data/telemetry/telemetry_channels.h"
#include "lapscope/data/telemetry/telemetry_embedded_files.h"
#include "lapscope/data/telemetry/telemetry_format.h"
#include "lapscope/data/telemetry/telemetry_load_progress.h"
#include "lapscope/data/telemetry/telemetry_records.h"
#include "lapscope/data/telemetry/telemetry_refusal.h"
#include "lapscope/data/telemetry/telemetry_row_builder.h"
#include "lapscope/data/telemetry/telemetry_row_pass.h"
#include "lapscope/data/telemetry/timing_marks.h"
#include "lapscope/data/telemetry/tyre_checksums.h"
#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/path_text.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/translator.h"

namespace lapscope {

namespace {

namespace fs = std::filesystem;

constexpr int lap_block_values = 5;
constexpr int series_header_values = 3;  // 1, the row count, the column count

constexpr std::string_view read_failure_text = "The telemetry file could not be read. It was not loaded.";

constexpr std::string_view kept_changing_text =
    "The telemetry file kept changing while it was read (the simulator may still be writing it). It was not loaded.";

// A driver name from the file names the player's save folder; one that is no single plain
// file name (empty, "." or "..", or with a separator) names none.
bool usable_as_file_name(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// A number as text with a blank before it when it is not negative.
std::string signed_number_text(int32_t number)
{
    return (number < 0 ? "" : " ") + std::to_string(number);
}

// The date and time of the load, "dd-mm-yyyy hh:mm".
std::string load_date_text()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d-%m-%Y %H:%M", &local);
    return text;
}

std::string program_version_text()
{
    return std::to_string(LAPSCOPE_VERSION_MAJOR) + "." + std::to_string(LAPSCOPE_VERSION_MINOR);
}

// Blocks and tape values: what a data set can still take once the read's reservation is
// made, or what a file will store.
struct StoreRoom {
    int64_t blocks;
    int64_t values;

    bool holds(const StoreRoom& need) const { return need.blocks <= blocks && need.values <= values; }
};

// Counted for the store as it will be: emptied first when the file starts a new data set. A
// reservation beyond the tape's index range leaves no room at all.
StoreRoom room_for_read(const TelemetryStore& store, bool new_data_set, int64_t file_length)
{
    const int64_t used = new_data_set ? 0 : store.tape_used;
    const int64_t capacity = new_data_set ? TelemetryStore::reset_tape_capacity : store.tape_capacity;
    if (file_length / 2 > INT_MAX - used)
        return {0, 0};
    return {TelemetryStore::max_blocks - (new_data_set ? 0 : store.block_count),
            std::max(capacity, used + file_length / 2) - used};
}

// One read of one telemetry file: the header, the embedded files and a first pass over the
// records come before anything is stored, so a file beyond the store's limits is refused
// with the store as it was; the second pass builds the rows straight onto the tape. All of it
// comes from the one open file, named by `path` in what the log says. A new data set is started
// through `snapshot`, which keeps the one before.
class TelemetryRead {
public:
    TelemetryRead(DataContext& context, const ReadOnlyFile& file, const fs::path& path, int64_t length,
                  StoreSnapshot& snapshot, const TelemetryLoadSeams& seams)
        : context_(context)
        , store_(context.store)
        , feedback_(context.feedback)
        , file_(file)
        , path_(path)
        , length_(length)
        , snapshot_(snapshot)
        , seams_(seams)
    {
        scratch_.emplace(fs::temp_directory_path(), chosen::load_scratch_prefix);
    }

    void run()
    {
        // Both spellings of this caption, with the blank before the points here and without it
        // below, are the program's own texts; a dictionary translates each on its own.
        caption("Loading Telemetry ...");
        marks_.clear();
        ReadOnlyFileBuffer bytes(file_);
        std::istream in(&bytes);
        context_.log.debug_log("reading from telemetry file");
        if (static_cast<double>(read_single(in)) < oldest_telemetry_version)
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::not_telemetry);
        read_header(in);
        caption("Loading Telemetry...");
        identify_embedded_files(in);
        merge_setup_text();
        const auto records = static_cast<int64_t>(in.tellg());
        TelemetryRowBuilder scanner(channels_);
        scan_ = scan_telemetry_records(file_, records, scanner, scrambler_.checksum(), marks_, feedback_);
        seams_.records_scanned();
        check_room();
        store_outing();
    }

    // The laps stored from a file that ends inside a record; none when the file is whole.
    // Counted from the store: a lap mark without sector marks (the out-lap's) makes no lap.
    std::optional<int> laps_before_cut() const
    {
        return scan_.cut_short ? std::optional<int>(laps_stored_) : std::nullopt;
    }

private:
    std::string translate(std::string_view text) { return context_.translator.translate(text); }

    void caption(std::string_view text)
    {
        feedback_.set_progress_caption(translate(text));
        feedback_.pump_messages();
    }

    void read_header(std::istream& in)
    {
        driver_ = read_header_text(in, "driver name");
        track_file_ = trim(read_header_text(in, "track file name"));
        track_name_ = track_name_from_file(track_file_);
        new_data_set_ = make_name_key(store_.current_track) != make_name_key(track_name_);

        const int32_t channel_count = read_long(in);
        if (channel_count < 0)
            throw FileFormatError("negative channel count");
        // A count the rest of the file cannot hold is no count at all: a damaged file, or the
        // bytes of something else (a picture's), not a file with too many channels.
        if (least_bytes_after_channel_count(channel_count) > length_ - static_cast<int64_t>(in.tellg()))
            throw FileFormatError("channel count beyond the file's length");
        if (channel_count > max_telemetry_file_channels)
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::too_many_channels);
        for (int32_t i = 0; i < channel_count; ++i) {
            read_byte(in);  // not used
            channels_.push_back(telemetry_channel_name(read_header_text(in, "channel name")));
        }
    }

    // A long text is cut while it is read, so a damaged file cannot make one name huge.
    std::string read_header_text(std::istream& in, const std::string& what)
    {
        ZeroTerminatedText read = read_zero_terminated_string(in, feedback_);
        if (read.dropped_bytes > 0)
            context_.log.debug_log(what + " in " + path_.string() + " cut to its first " +
                                   std::to_string(read.text.size()) + " of " +
                                   std::to_string(read.text.size() + read.dropped_bytes) + " bytes");
        return std::move(read.text);
    }

    // The car, physics and tyre files are named by their signatures; the setup file stays for
    // the setup text. All of them go with the scratch folder once the setup text is read.
    void identify_embedded_files(std::istream& in)
    {
        const int32_t tyre_checksum = read_long(in);
        const fs::path vehicle = scratch_->file("vehicle.hdv");
        const fs::path physics = scratch_->file("physics.ini");
        const fs::path tyre = scratch_->file("tyre.tbc");

        extract_embedded_file(in, vehicle, scrambler_, feedback_);
        vehicle_name_ = known_file_name(binary_file_signature(vehicle));
        if (vehicle_name_ == "unknown")
            vehicle_name_ = known_file_name(text_file_signature(vehicle));
        extract_embedded_file(in, setup_file(), scrambler_, feedback_);
        extract_embedded_file(in, physics, scrambler_, feedback_);
        physics_name_ = known_file_name(binary_file_signature(physics));
        extract_embedded_file(in, tyre, scrambler_, feedback_);
        const std::string tyre_file_name = known_file_name(binary_file_signature(tyre));

        context_.log.debug_log("tyre_checksum=" + signed_number_text(tyre_checksum) + "  " + tyre_file_name);
        tyre_name_ = tyre_name_for_checksum(tyre_checksum);
        if (tyre_name_.empty() || tyre_name_ == "unknown")
            vehicle_name_ = "unknown";
    }

    std::string outing_text() const
    {
        MachineIds& ids = context_.machine_ids;
        return "DRIVER=" + driver_ + " TRACK=" + track_file_ + " DATE=" + load_date_text() + " VEH=" + vehicle_name_ +
               " TYRE=" + tyre_name_ + " TER=" + physics_name_ + " VERSION=" + program_version_text() +
               " NTID=" + ids.network_adapter_id() + " DSID=" + ids.disk_serial_id(context_.program_folder);
    }

    fs::path setup_file() const { return scratch_->file("setup.svm"); }
    fs::path merged_setup_file() const { return scratch_->file("setup.svm.tmp"); }

    void merge_setup_text()
    {
        fs::path player_file;
        if (usable_as_file_name(driver_))
            player_file = ProgramFolders(context_.program_folder).player_saves() / driver_ / (driver_ + ".plr");
        if (!concat_text_files(setup_file(), player_file, merged_setup_file(), feedback_))
            throw std::runtime_error("cannot write " + merged_setup_file().string());
        std::string failure;
        std::optional<std::string> setup = read_whole_file(merged_setup_file(), failure);
        if (!setup)
            throw std::runtime_error("cannot read " + merged_setup_file().string() + ": " + failure);
        setup_text_ = std::move(*setup);
        // Every extracted file is read: none of them outlives this point, so no box shown
        // later in the load (and no kill while it is open) leaves them behind.
        scratch_.reset();
    }

    // The outing, its laps (one per lap mark, or the placeholder of an outing without marks)
    // and its setup must fit before anything is stored.
    void check_room() const
    {
        const int64_t laps = scan_.counts.timing_marks == 0 ? 1 : scan_.counts.lap_marks;
        const StoreRoom need{laps + 2, series_header_values + width() + scan_.counts.rows * width() +
                                           laps * lap_block_values + static_cast<int64_t>(setup_text_.size()) + 1};
        if (!room_for_read(store_, true, length_).holds(need))
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::too_large);
        if (!room_for_read(store_, new_data_set_, length_).holds(need))
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::store_full);
    }

    void store_outing()
    {
        if (new_data_set_)
            snapshot_.start_new_data_set(track_name_);
        store_.telemetry_track_file = track_file_;
        if (!store_.reserve_store_space(static_cast<int>(length_ / 2)))
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::store_full);
        const std::string text = outing_text();
        const int outing = store_.open_block(block_outing, 0, text);
        store_rows(outing);

        calculating();
        compute_derived_channels(store_, outing);
        calculating();
        if (!build_lap_blocks(store_, marks_, outing, 1))
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::store_full);
        laps_stored_ = store_.block_count - outing;  // the lap blocks follow the outing's
        calculating();
        const std::string weather = add_weather_text(store_, outing);
        calculating();
        add_aid_codes(store_, outing);

        if (store_setup_text(store_, setup_text_, outing, text + weather) == 0)
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::store_full);
        feedback_.pump_messages();
        look_up_reference_lap(context_, outing + 1);
    }

    void calculating() { caption("Calculating..."); }

    int64_t width() const { return static_cast<int64_t>(channels_.size() + computed_telemetry_columns.size()); }

    // Series layout: 1, the row count (0 for an outing without rows), the column count, the
    // column ids, then the rows, built straight onto the tape.
    void store_rows(int outing)
    {
        store_.push_value(1);
        store_.push_value(0);
        store_.push_value(static_cast<float>(width()));
        std::vector<std::string> columns = channels_;
        columns.insert(columns.end(), computed_telemetry_columns.begin(), computed_telemetry_columns.end());
        for (const std::string& name : columns) {
            const int id = store_.channel_index(name);
            if (id == 0)
                throw TelemetryFileRefused(TelemetryFileRefused::Reason::too_many_channels);
            store_.push_value(static_cast<float>(id));
        }
        TelemetryRowBuilder builder(channels_);
        TelemetryLoadProgress progress(feedback_, translate("Loading Telemetry..."), length_);
        float* rows = store_.sample_tape.data() + store_.tape_used + 1;
        const int64_t stored = build_telemetry_rows(file_, builder, scan_, rows, progress);
        store_.tape_used += static_cast<int>(stored * width());
        store_.at(outing, 1) = static_cast<float>(stored);
    }

    DataContext& context_;
    TelemetryStore& store_;
    LoadFeedback& feedback_;
    const ReadOnlyFile& file_;
    fs::path path_;
    int64_t length_;
    StoreSnapshot& snapshot_;
    const TelemetryLoadSeams& seams_;

    std::optional<ScratchFolder> scratch_;
    EmbeddedFileScrambler scrambler_;
    TimingMarks marks_;
    std::string driver_;
    std::string track_file_;
    std::string track_name_;
    bool new_data_set_ = false;
    std::vector<std::string> channels_;
    std::string vehicle_name_;
    std::string physics_name_;
    std::string tyre_name_;
    TelemetryRecordScan scan_;
    std::string setup_text_;  // the car setup with the player file's lines
    int laps_stored_ = 0;
};

std::string refusal_text(TelemetryFileRefused::Reason reason)
{
    switch (reason) {
    case TelemetryFileRefused::Reason::not_telemetry:
        return "The file is not a telemetry file, or one older than version 0.04. It was not loaded.";
    case TelemetryFileRefused::Reason::too_many_channels:
        return "The telemetry file has more channels than can be loaded. It was not loaded.";
    case TelemetryFileRefused::Reason::too_many_timing_marks:
        return "The telemetry file has more than 1000 lap and sector marks. It was not loaded.";
    case TelemetryFileRefused::Reason::store_full:
        return "The telemetry file does not fit beside the data already loaded. It was not loaded.";
    case TelemetryFileRefused::Reason::too_large:
        return "The telemetry file holds more than can be loaded, even with no other data loaded. It was not loaded.";
    }
    return {};
}

// What a file that ends inside a record left in the store: the laps it stored, or with none
// its outing alone, which the timing window lists without lap times.
std::string cut_short_text(int laps)
{
    if (laps == 0)
        return "The telemetry file was cut short before its first lap ended. No lap was loaded; the outing is "
               "listed without laps.";
    if (laps == 1)
        return "The telemetry file was cut short after its first lap. That lap was loaded.";
    return "The telemetry file was cut short after " + std::to_string(laps) +
           " laps. The laps before its end were loaded.";
}

// One box that names the file and says what is wrong with it; the log keeps it too.
void tell_load_problem(DataContext& context, const std::string& problem, const fs::path& path)
{
    context.log.debug_log("telemetry file " + path.string() + ": " + problem);
    context.dialogs.message_box(context.translator.translate(problem) + "\r\n" + shown_path(path),
                                MessageIcon::exclamation, MessageButtons::ok);
}

// The digest of a file of the same length as the one loaded last, which tells whether it is that
// very file: a new outing that happens to have the old one's length is another file. Nothing for
// a file of another length, which is another file whatever its bytes.
std::optional<FileDigest> digest_if_same_length(const TelemetryStore& store, const ReadOnlyFile& file, int64_t length)
{
    if (length != store.last_telemetry_file_size || !store.last_telemetry_file_digest)
        return std::nullopt;
    return file_digest(file, length);
}

// Why nothing could be read from the path.
std::string not_opened_text(FileNotOpened::Reason reason)
{
    switch (reason) {
    case FileNotOpened::Reason::missing:
        return "The telemetry file was not found. Nothing was loaded.";
    case FileNotOpened::Reason::folder:
        return "The telemetry file is a folder, not a file. Nothing was loaded.";
    case FileNotOpened::Reason::fifo:
        return "The telemetry file is a FIFO (a named pipe), not a file. Nothing was loaded.";
    case FileNotOpened::Reason::socket:
        return "The telemetry file is a socket, not a file. Nothing was loaded.";
    case FileNotOpened::Reason::device:
        return "The telemetry file is a device, not a file. Nothing was loaded.";
    case FileNotOpened::Reason::failed:
        break;
    }
    return std::string(read_failure_text);
}

// A folder, FIFO, socket or device at the path is no outing a writer is still at.
bool names_no_file(FileNotOpened::Reason reason)
{
    return reason != FileNotOpened::Reason::missing && reason != FileNotOpened::Reason::failed;
}

// Whether the open file is no longer as it was: another length or time, or none that can be told.
bool changed_since(const ReadOnlyFile& file, const FileStamp& before)
{
    try {
        return file.stamp() != before;
    } catch (const std::runtime_error&) {
        return true;
    }
}

// What a read came to: whether the outing is stored, and what the user is to be told.
struct ReadResult {
    bool stored = false;
    std::optional<std::string> problem;
};

// The read proper. Nothing is told here: a read that is thrown away tells nothing.
ReadResult read_telemetry_file(DataContext& context, const ReadOnlyFile& file, const fs::path& path, int64_t length,
                               StoreSnapshot& snapshot, const TelemetryLoadSeams& seams)
{
    try {
        TelemetryRead read(context, file, path, length, snapshot, seams);
        read.run();
        const std::optional<int> laps = read.laps_before_cut();
        return {true, laps ? std::optional(cut_short_text(*laps)) : std::nullopt};
    } catch (const TelemetryFileRefused& refused) {
        return {false, refusal_text(refused.reason())};
    } catch (const FileFormatError&) {
        return {false, "The file is damaged or not a telemetry file. It was not loaded."};
    } catch (const std::exception&) {
        return {false, std::string(read_failure_text)};
    }
}

// The progress display, the busy pointer and the busy flag of a load: put up once, however often
// the file is read, and taken down with the thread priority once a load that put them up ends.
class LoadDisplay {
public:
    explicit LoadDisplay(DataContext& context) : context_(context) {}
    ~LoadDisplay()
    {
        if (!shown_)
            return;
        LoadFeedback& feedback = context_.feedback;
        feedback.show_progress(false);
        context_.store.busy = false;
        feedback.normal_thread_priority();
        feedback.set_busy_pointer(false);
    }
    LoadDisplay(const LoadDisplay&) = delete;
    LoadDisplay& operator=(const LoadDisplay&) = delete;

    void show()
    {
        if (shown_)
            return;
        shown_ = true;
        LoadFeedback& feedback = context_.feedback;
        feedback.show_progress(true);
        feedback.progress_box().clear();
        feedback.pump_messages();
        feedback.pause_ms(10);
        feedback.pump_messages();
        feedback.set_busy_pointer(true);
        context_.store.busy = true;
    }

private:
    DataContext& context_;
    bool shown_ = false;
};

// What a read of the file as it is now came to.
struct Attempt {
    // The file changed while it was read, or, read after a change, was empty, cut short or
    // refused, as a writer leaves it for a moment: the read is undone and nothing is told.
    bool changed = false;
    // The stamp of the file the read opened; none when nothing was opened.
    std::optional<FileStamp> opened;
};

// One read of the file as it is now; `after_change` when a read before it saw the file change.
Attempt try_loading(DataContext& context, const fs::path& path, const TelemetryLoadSeams& seams, LoadDisplay& display,
                    bool after_change)
{
    TelemetryStore& store = context.store;
    const auto tell_unless_after_change = [&](const std::string& problem, const std::optional<FileStamp>& opened) {
        if (!after_change)
            tell_load_problem(context, problem, path);
        return Attempt{after_change, opened};
    };
    // Opened once: its length, its digest and all that is read come from this one file, even
    // when the simulator renames another outing over the path meanwhile.
    std::optional<ReadOnlyFile> file;
    FileStamp opened;
    try {
        file.emplace(path);
        opened = file->stamp();
        seams.file_opened();
    } catch (const FileNotOpened& failure) {
        if (names_no_file(failure.reason())) {
            tell_load_problem(context, not_opened_text(failure.reason()), path);
            return {};
        }
        return tell_unless_after_change(not_opened_text(failure.reason()), std::nullopt);
    } catch (const std::runtime_error&) {
        return tell_unless_after_change(std::string(read_failure_text), std::nullopt);
    }
    const int64_t length = opened.size;
    if (length == 0)
        return tell_unless_after_change("The telemetry file is empty. Nothing was loaded.", opened);
    const std::optional<FileDigest> same_length_digest = digest_if_same_length(store, *file, length);
    if (same_length_digest && same_length_digest == store.last_telemetry_file_digest) {
        if (changed_since(*file, opened))
            return {true, opened};
        context.log.debug_log(path.string() + " is the outing already loaded; not read again");
        return {false, opened};
    }
    StoreSnapshot snapshot(store);
    store.last_telemetry_file_size = length;
    store.last_telemetry_file_digest.reset();
    std::optional<LoadDigest> digest;
    if (!same_length_digest)
        digest.emplace(*file, length, seams);

    display.show();
    const ReadResult read = read_telemetry_file(context, *file, path, length, snapshot, seams);
    if (!read.stored)
        digest.reset();  // stopped where it is: a refused file's digest is not kept
    const std::optional<FileDigest> loaded_digest = digest ? digest->get() : same_length_digest;
    if (changed_since(*file, opened) || (after_change && read.problem)) {
        snapshot.restore();
        return {true, opened};
    }
    if (read.stored) {
        store.last_telemetry_file_size = length;
        store.last_telemetry_file_digest = loaded_digest;
    } else {
        snapshot.restore();
    }
    if (read.problem)
        tell_load_problem(context, *read.problem, path);
    return {false, opened};
}

// How the file at the path came to rest after it was seen changing.
enum class Settled {
    written,         // changed and then stayed as it is for the quiet time: a writer is done with it
    left_as_it_was,  // as the last read found it until the give-up time: no writer is at it
    kept_changing,   // still changing at the give-up time
};

// Waits until what the path names is no longer as `seen` and then stays as it is for the quiet
// time, or the give-up time comes. The window is kept alive meanwhile.
Settled wait_until_still(LoadFeedback& feedback, const fs::path& path, const std::optional<FileStamp>& seen,
                         std::chrono::steady_clock::time_point give_up_at, const TelemetryLoadSeams& seams)
{
    std::optional<FileStamp> last = seen;
    std::chrono::steady_clock::time_point last_change = seams.now();
    for (;;) {
        const std::optional<FileStamp> stamp = stamp_at(path);
        const std::chrono::steady_clock::time_point now = seams.now();
        if (stamp != last) {
            last = stamp;
            last_change = now;
        } else if (last != seen && now - last_change >= chosen::telemetry_quiet_time) {
            return Settled::written;
        }
        if (now >= give_up_at)
            return last == seen ? Settled::left_as_it_was : Settled::kept_changing;
        feedback.pump_messages();
        seams.pause(chosen::telemetry_quiet_poll);
    }
}

}  // namespace

void load_telemetry_file(DataContext& context, const fs::path& path, const TelemetryLoadSeams& seams)
{
    context.feedback.raise_thread_priority();
    LoadDisplay display(context);
    Attempt attempt = try_loading(context, path, seams, display, false);
    if (!attempt.changed)
        return;
    const std::chrono::steady_clock::time_point give_up_at = seams.now() + chosen::telemetry_give_up_time;
    do {
        context.log.debug_log(path.string() + " is being written; read again once it stays as it is");
        const Settled settled = wait_until_still(context.feedback, path, attempt.opened, give_up_at, seams);
        if (settled == Settled::kept_changing) {
            tell_load_problem(context, std::string(kept_changing_text), path);
            return;
        }
        // A file left empty, cut short or damaged once its writer is long gone is what it is.
        attempt = try_loading(context, path, seams, display, settled == Settled::written);
    } while (attempt.changed);
}

}  // namespace lapscope
