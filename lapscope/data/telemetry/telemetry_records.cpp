/*
 * Reads the record stream in two passes that share one walker, walk_records, which hands each
 * record to a pass object. ScanningPass walks chunked file bytes once, without building any row:
 * it runs the end test on each sample, counts rows and marks, unmasks timing marks into the table
 * and opens a stretch every rows_per_stretch rows. Each stretch records its conditions and the
 * offsets of the two rows before it. build_stretch_rows then needs those stretches: it reads one
 * stretch's bytes, replays its lead-in rows through a fresh builder and runs StretchPass to write
 * its rows.
 */
#include "lapscope/data/telemetry/telemetry_records.h"

#include <algorithm>

#include "lapscope/data/base/chunked_file_bytes.h"
#include "lapscope/data/base/read_only_file.h"
#include "lapscope/data/host/pump.h"
#include "lapscope/data/telemetry/telemetry_format.h"
#include "lapscope/data/telemetry/telemetry_refusal.h"
#include "lapscope/data/telemetry/timing_marks.h"

namespace lapscope {

namespace {

// Bytes of the file already in memory, from file offset `start` on.
class BytesInMemory {
public:
    BytesInMemory(const uint8_t* bytes, size_t size, int64_t start) : bytes_(bytes), size_(size), start_(start) {}

    // Hands out the next `size` bytes and moves past them; null, without moving, when fewer
    // remain, which the walk takes as a record cut short.
    const uint8_t* take(size_t size)
    {
        if (size_ - next_ < size)
            return nullptr;
        const uint8_t* bytes = bytes_ + next_;
        next_ += size;
        return bytes;
    }

    int64_t position() const { return start_ + static_cast<int64_t>(next_); }

    // Takes the next bytes from file offset `offset` on; false when that lies beyond them.
    bool move_to(int64_t offset)
    {
        // The end itself is allowed and leaves nothing to take: with start 100 and size 50,
        // offsets 100 to 150 succeed, 99 and 151 fail.
        if (offset < start_ || offset - start_ > static_cast<int64_t>(size_))
            return false;
        next_ = static_cast<size_t>(offset - start_);
        return true;
    }

private:
    const uint8_t* bytes_;
    size_t size_;
    int64_t start_;
    size_t next_ = 0;
};

// Bytes 0 to 2 are the aids as whole byte values; the singles at 4 and 8 go from fractions to
// percent (0.35 gives 35), those at 16 and 20 from kelvin to degrees (300 gives 27).
RowConditions conditions_from(const uint8_t* payload)
{
    RowConditions conditions;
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

// Walks the records until the data ends, handing each to the pass: `sample(payload, record
// offset)` returns false where the data ends; `timing_mark(type, masked time)` and
// `conditions(payload)` follow the stream. Other record types are a type byte alone. True when
// the bytes end inside a record.
template <typename Bytes, typename Pass>
bool walk_records(Bytes& bytes, int sample_bytes, Pass& pass)
{
    // `record` is the offset of the type byte, taken before it is read; running out of type bytes
    // is an end at a record boundary, not a cut.
    for (int64_t record = bytes.position(); const uint8_t* type_byte = bytes.take(1); record = bytes.position()) {
        const auto type = static_cast<TelemetryRecord>(*type_byte);
        if (type == TelemetryRecord::sample) {
            const uint8_t* payload = bytes.take(static_cast<size_t>(sample_bytes));
            if (payload == nullptr)
                return true;
            if (!pass.sample(payload, record))
                return false;
        } else if (is_timing_mark(type)) {
            const uint8_t* payload = bytes.take(timing_mark_record_bytes);
            if (payload == nullptr)
                return true;
            pass.timing_mark(type, single_at(payload));
        } else if (type == TelemetryRecord::conditions) {
            const uint8_t* payload = bytes.take(conditions_record_bytes);
            if (payload == nullptr)
                return true;
            pass.conditions(payload);
        }
    }
    return false;
}

class ScanningPass {
public:
    ScanningPass(TelemetryRowBuilder& builder, int32_t timing_key, TimingMarks& marks, Pump& pump)
        : builder_(builder)
        , timing_key_(timing_key)
        , marks_(marks)
        , pump_(pump)
    {
    }

    bool sample(const uint8_t* payload, int64_t record)
    {
        if (builder_.ends_data(payload))
            return false;
        // The end test has already run, so the row that ends the data never opens or joins a
        // stretch; rows 0, 1024, 2048 and so on each open one.
        if (scan.counts.rows % rows_per_stretch == 0)
            begin_stretch(record);
        ++scan.stretches.back().rows;
        ++scan.counts.rows;
        // Payload offsets are one past the type byte; this keeps the last two, oldest first, as
        // the next stretch's lead-in.
        lead_in_ = {lead_in_[1], record + 1};
        return true;
    }

    // The lap counter starts at 1 and moves on at every lap mark; splits count from the
    // previous lap mark.
    void timing_mark(TelemetryRecord type, float masked)
    {
        // Counted before the mark is added, so the mark one past the table's limit throws before
        // it is stored.
        if (++scan.counts.timing_marks > TimingMarks::max_marks)
            throw TelemetryFileRefused(TelemetryFileRefused::Reason::too_many_timing_marks);
        const float time = unmask_timing_value(masked, timing_key_);
        const double fraction = type == TelemetryRecord::sector1_mark   ? 0.1
                                : type == TelemetryRecord::sector2_mark ? 0.2
                                                                        : 0.0;
        // Example: a lap mark at 90.5, then a sector-1 mark at 120, get elapsed 90.5 with label
        // 1.0, then elapsed 29.5 with label 2.1 (as a float), since the lap mark moves the start
        // and the counter only after it is added.
        marks_.add({1, time - lap_start_, static_cast<float>(lap_counter_ + fraction), time});
        if (type == TelemetryRecord::lap_mark) {
            ++scan.counts.lap_marks;
            lap_start_ = time;
            ++lap_counter_;
        }
        pump_.pump_messages();
    }

    void conditions(const uint8_t* payload)
    {
        // Kept so the next stretch starts with it, and handed to the builder because its computed
        // columns can join the end test of a file with few channels.
        latest_ = conditions_from(payload);
        builder_.set_conditions(latest_);
    }

    // The last stretch runs to where the walk ended.
    void finish(int64_t end)
    {
        if (!scan.stretches.empty())
            scan.stretches.back().end = end;
    }

    TelemetryRecordScan scan;

private:
    void begin_stretch(int64_t record)
    {
        // The previous stretch ends where this one's record starts, so stretches follow one
        // another with no gap.
        if (!scan.stretches.empty())
            scan.stretches.back().end = record;
        scan.stretches.push_back({record, record, scan.counts.rows, 0, latest_, lead_in_});
    }

    TelemetryRowBuilder& builder_;
    int32_t timing_key_;
    TimingMarks& marks_;
    Pump& pump_;
    int lap_counter_ = 1;
    float lap_start_ = 0;
    RowConditions latest_;
    std::array<int64_t, 2> lead_in_{};
};

class StretchPass {
public:
    StretchPass(TelemetryRowBuilder& builder, int64_t max_rows, float* rows)
        : builder_(builder)
        , max_rows_(max_rows)
        , next_row_(rows)
    {
    }

    bool sample(const uint8_t* payload, int64_t)
    {
        // Stops at the stretch's row count before building, so rows never run past this stretch's
        // room; a false from build means the data ends.
        if (row_count == max_rows_ || !builder_.build(payload, next_row_))
            return false;
        next_row_ += builder_.row_width();
        ++row_count;
        return true;
    }
    void timing_mark(TelemetryRecord, float) {}
    void conditions(const uint8_t* payload) { builder_.set_conditions(conditions_from(payload)); }

    int64_t row_count = 0;

private:
    TelemetryRowBuilder& builder_;
    int64_t max_rows_;
    float* next_row_;
};

}  // namespace

TelemetryRecordScan scan_telemetry_records(const ReadOnlyFile& file, int64_t offset, TelemetryRowBuilder& builder,
                                           int32_t timing_key, TimingMarks& marks, Pump& pump)
{
    static_assert(rows_per_stretch >= 2, "a stretch after the first has two rows before it");
    ChunkedFileBytes bytes(file, offset,
                           static_cast<size_t>(std::max(builder.payload_bytes(), conditions_record_bytes)));
    ScanningPass pass(builder, timing_key, marks, pump);
    pass.scan.cut_short = walk_records(bytes, builder.payload_bytes(), pass);
    pass.finish(bytes.position());
    return std::move(pass.scan);
}

int64_t build_stretch_rows(const ReadOnlyFile& file, const RowStretch& stretch, TelemetryRowBuilder& builder,
                           std::vector<uint8_t>& buffer, float* rows)
{
    // Every stretch after row 0 starts its bytes at the older lead-in payload, so one read covers
    // both lead-in rows and the stretch itself.
    const bool has_lead_in = stretch.first_row > 0;
    const int64_t from = has_lead_in ? stretch.lead_in[0] : stretch.first_record;
    buffer.resize(static_cast<size_t>(stretch.end - from));
    // Bounded by what read_at returns, not by the buffer's size, so a shorter read makes takes
    // fail and the stretch yields fewer rows.
    BytesInMemory bytes(buffer.data(), file.read_at(from, buffer.data(), buffer.size()), from);

    if (has_lead_in) {
        std::vector<float> lead_in_row(static_cast<size_t>(builder.row_width()));
        // Built into a scratch row that is thrown away, end test ignored: only what the builder
        // carries to the next row matters.
        for (int64_t payload : stretch.lead_in) {
            const uint8_t* lead_in = bytes.move_to(payload) ? bytes.take(static_cast<size_t>(builder.payload_bytes()))
                                                            : nullptr;
            if (lead_in == nullptr)
                return 0;
            builder.build(lead_in, lead_in_row.data());
        }
    }
    // Set after the lead-in, so the stretch's first row sees the conditions in force at its first
    // record.
    builder.set_conditions(stretch.conditions);
    if (!bytes.move_to(stretch.first_record))
        return 0;
    StretchPass pass(builder, stretch.rows, rows);
    walk_records(bytes, builder.payload_bytes(), pass);
    return pass.row_count;
}

}  // namespace lapscope
