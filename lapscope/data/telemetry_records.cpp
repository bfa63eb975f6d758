/*
 * Reads the record stream through one chunked reader and one walker that two passes share: the
 * counting pass tallies rows and marks and stops at the builder's end row, and the reading pass
 * builds rows into the caller's buffer, unmasks and numbers the timing marks and refreshes the
 * progress. Each walk reads from the stream's current position, so the second needs the stream set
 * back to where the first began.
 */
#include "lapscope/data/telemetry_records.h"

#include <bit>
#include <cstring>
#include <vector>

#include "lapscope/data/main_window_link.h"
#include "lapscope/data/telemetry_format.h"
#include "lapscope/data/telemetry_load_progress.h"
#include "lapscope/data/telemetry_refusal.h"
#include "lapscope/data/telemetry_row_builder.h"
#include "lapscope/data/timing_marks.h"

namespace lapscope {

namespace {

constexpr size_t chunk_size = 1 << 20;
constexpr int64_t rows_per_refresh = 40;

float single_at(const uint8_t* bytes)
{
    uint32_t bits;
    std::memcpy(&bits, bytes, sizeof bits);
    return std::bit_cast<float>(bits);
}

// The stream's bytes, read a chunk at a time; hands out each record's bytes in one piece.
class ChunkedBytes {
public:
    explicit ChunkedBytes(std::istream& in) : in_(in), buffer_(chunk_size) {}

    // The next `size` bytes; null when the stream ends first.
    const uint8_t* take(size_t size)
    {
        // A handed-out pointer stays valid only until the next take, since a refill moves and may
        // reallocate the buffer; each pass uses a payload before it asks for more.
        if (end_ - next_ < size && !refill(size))
            return nullptr;
        const uint8_t* bytes = buffer_.data() + next_;
        next_ += size;
        return bytes;
    }

private:
    // Moves what is left to the front and reads on behind it.
    bool refill(size_t size)
    {
        // Example: with 6 bytes left at the end of the 1 MiB buffer and a 20-byte record wanted,
        // those 6 move to the front and up to 1,048,570 bytes are read behind them.
        std::memmove(buffer_.data(), buffer_.data() + next_, end_ - next_);
        end_ -= next_;
        next_ = 0;
        if (buffer_.size() < size)
            buffer_.resize(size);
        in_.read(reinterpret_cast<char*>(buffer_.data() + end_), static_cast<std::streamsize>(buffer_.size() - end_));
        end_ += static_cast<size_t>(in_.gcount());
        // At the stream's end gcount falls short; a record cut off there leaves end_ below size,
        // so take returns null.
        return end_ >= size;
    }

    std::istream& in_;
    std::vector<uint8_t> buffer_;
    size_t next_ = 0;
    size_t end_ = 0;
};

RowConditions conditions_from(const uint8_t* payload)
{
    RowConditions conditions;
    // Bytes 0 to 2 hold the aids and floats at 4, 8, 16 and 20 the rest. Rain and dampness are
    // scaled by 100 and temperatures lowered by 273, so 300.5 gives 27.5.
    conditions.aids1 = payload[0];
    conditions.aids2 = payload[1];
    conditions.aids3 = payload[2];
    conditions.rain = single_at(payload + 4) * 100;
    conditions.track_dampness = single_at(payload + 8) * 100;
    conditions.air_temp = single_at(payload + 16) - 273;
    conditions.track_temp = single_at(payload + 20) - 273;
    return conditions;
}

bool is_timing_mark(TelemetryRecord type)
{
    return type == TelemetryRecord::sector1_mark || type == TelemetryRecord::sector2_mark ||
           type == TelemetryRecord::lap_mark;
}

// Walks the records until the data ends, handing each to the pass: `sample(payload)` returns
// false where the data ends; `timing_mark(type, masked time)`, `conditions(payload)` and
// `after_record()` follow the stream. Other record types are a type byte alone.
template <typename Pass>
void walk_records(std::istream& in, int sample_bytes, Pass& pass)
{
    ChunkedBytes bytes(in);
    while (const uint8_t* type_byte = bytes.take(1)) {
        const auto type = static_cast<TelemetryRecord>(*type_byte);
        if (type == TelemetryRecord::sample) {
            // A sample's length comes from the builder's channels; marks and conditions have fixed
            // lengths.
            const uint8_t* payload = bytes.take(static_cast<size_t>(sample_bytes));
            if (payload == nullptr || !pass.sample(payload))
                return;
        } else if (is_timing_mark(type)) {
            const uint8_t* payload = bytes.take(timing_mark_record_bytes);
            if (payload == nullptr)
                return;
            pass.timing_mark(type, single_at(payload));
        } else if (type == TelemetryRecord::conditions) {
            const uint8_t* payload = bytes.take(conditions_record_bytes);
            if (payload == nullptr)
                return;
            pass.conditions(payload);
        }
        // Runs after every complete record, also after a bare type byte of any other type, but not
        // after the record where the walk stops.
        pass.after_record();
    }
}

class CountingPass {
public:
    explicit CountingPass(TelemetryRowBuilder& builder) : builder_(builder) {}

    bool sample(const uint8_t* payload)
    {
        // The end row itself is not counted, and the walk stops there.
        if (builder_.ends_data(payload))
            return false;
        ++counts.rows;
        return true;
    }
    void timing_mark(TelemetryRecord type, float)
    {
        // The 1001st mark throws; counting stops there.
        if (++counts.timing_marks > TimingMarks::max_marks)
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::too_many_timing_marks);
        if (type == TelemetryRecord::lap_mark)
            ++counts.lap_marks;
    }
    void conditions(const uint8_t* payload) { builder_.set_conditions(conditions_from(payload)); }
    void after_record() {}

    TelemetryRecordCounts counts;

private:
    TelemetryRowBuilder& builder_;
};

class ReadingPass {
public:
    ReadingPass(TelemetryRowBuilder& builder, int32_t timing_key, int64_t max_rows, float* rows, TimingMarks& marks,
                TelemetryLoadProgress& progress, MainWindowLink& window)
        : builder_(builder), timing_key_(timing_key), max_rows_(max_rows), next_row_(rows), marks_(marks),
          progress_(progress), window_(window)
    {
    }

    bool sample(const uint8_t* payload)
    {
        // The row limit from the first pass keeps a file that grew since the count from writing
        // past the room made in `rows`; build returning false ends the walk without counting that
        // row.
        if (row_count == max_rows_ || !builder_.build(payload, next_row_))
            return false;
        // row_width counts floats, so next_row_ moves on by one whole row.
        next_row_ += builder_.row_width();
        ++row_count;
        return true;
    }

    // The lap counter starts at 1 and moves on at every lap mark; splits count from the
    // previous lap mark.
    void timing_mark(TelemetryRecord type, float masked)
    {
        const float time = unmask_timing_value(masked, timing_key_);
        // Example: lap counter 3 and a sector 2 mark at 210.0 s after a lap start of 190.5 s store
        // code 3.2 and split 19.5.
        const double fraction = type == TelemetryRecord::sector1_mark   ? 0.1
                                : type == TelemetryRecord::sector2_mark ? 0.2
                                                                         : 0.0;
        if (!marks_.add({1, time - lap_start_, static_cast<float>(lap_counter_ + fraction), time}))
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::too_many_timing_marks);
        // Only a lap mark moves the start and the counter, so the sector marks before it share its
        // counter and count their splits from the same start.
        if (type == TelemetryRecord::lap_mark) {
            lap_start_ = time;
            ++lap_counter_;
        }
        window_.pump_messages();
    }

    void conditions(const uint8_t* payload) { builder_.set_conditions(conditions_from(payload)); }

    void after_record()
    {
        // A row count of 0 before the first sample, or any multiple of 40 that marks and
        // conditions hold in place, refreshes after each such record.
        if (row_count % rows_per_refresh == 0)
            progress_.refresh(static_cast<int>(row_count));
    }

    int64_t row_count = 0;

private:
    TelemetryRowBuilder& builder_;
    int32_t timing_key_;
    int64_t max_rows_;
    float* next_row_;
    TimingMarks& marks_;
    TelemetryLoadProgress& progress_;
    MainWindowLink& window_;
    int lap_counter_ = 1;
    float lap_start_ = 0;
};

} // namespace

TelemetryRecordCounts count_telemetry_records(std::istream& in, TelemetryRowBuilder& builder)
{
    CountingPass pass(builder);
    walk_records(in, builder.payload_bytes(), pass);
    return pass.counts;
}

int64_t read_telemetry_records(std::istream& in, TelemetryRowBuilder& builder, int32_t timing_key,
                               const TelemetryRecordCounts& counts, float* rows, TimingMarks& marks,
                               TelemetryLoadProgress& progress, MainWindowLink& window)
{
    ReadingPass pass(builder, timing_key, counts.rows, rows, marks, progress, window);
    walk_records(in, builder.payload_bytes(), pass);
    return pass.row_count;
}

} // namespace lapscope
