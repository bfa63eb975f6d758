/*
 * Builds a telemetry outing in memory with TelemetryWriter and saves it. It then checks that
 * scan_telemetry_records cuts the sample records into stretches and reads the timing marks, and
 * that building rows stretch by stretch gives the same floats as one builder over the whole
 * stream. For each row the fixture writes optional condition and lap-mark records, then one sample
 * record, and notes each sample's file offset in record_of_row so tests can predict stretch
 * bounds. The scan fills marks and window as it goes. Row builds need the scan's result and a
 * progress object sized to the file.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lapscope/data/base/read_only_file.h"
#include "lapscope/data/telemetry/telemetry_channels.h"
#include "lapscope/data/telemetry/telemetry_load_progress.h"
#include "lapscope/data/telemetry/telemetry_records.h"
#include "lapscope/data/telemetry/telemetry_row_builder.h"
#include "lapscope/data/telemetry/telemetry_row_pass.h"
#include "lapscope/data/telemetry/timing_marks.h"
#include "support/recording_main_window.h"
#include "support/telemetry_test_outing.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;

// Two full stretches plus 300 rows, so the scan should give three stretches, the last holding 300
// rows.
constexpr int64_t outing_rows = 2 * rows_per_stretch + 300;
constexpr int64_t rows_per_lap = rows_per_stretch / 2;  // four laps end in the outing

// An outing whose rows carry over what the rows before them left: times (one repeated, right
// where the second stretch starts), suspension deflections, tyre temperatures and pedals that
// change every row, conditions that change every 1000 rows and where the second stretch starts,
// and a lap mark every half stretch.
class TelemetryRecordsTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::vector<std::string> channels = small_outing_channels();
    TelemetryWriter writer{small_outing_header("Testring.gdb", channels)};
    std::vector<int64_t> record_of_row;  // file offset of each row's sample record
    int64_t records = 0;                 // file offset of the first record
    RecordingMainWindow window;
    TimingMarks marks;

    TelemetryRecordsTest()
    {
        // Nothing but the header has been written yet, so its size is the offset of the first
        // record.
        records = static_cast<int64_t>(writer.bytes().size());
        for (int64_t i = 0; i < outing_rows; ++i) {
            // Condition records go before the row's sample, every 1000 rows and also on the second
            // stretch's first row; the first test reads that row's aids1 back as rows_per_stretch
            // % 7.
            if (i % 1000 == 0 || i == rows_per_stretch)
                writer.conditions({.aids1 = static_cast<uint8_t>(i % 7),
                                   .rain = 0.001f * static_cast<float>(i % 97),
                                   .air_temp_kelvin = 290.0f + static_cast<float>(i % 13)});
            // A lap mark falls on every row where i % rows_per_lap == rows_per_lap - 1. It carries
            // that row's time and is written before the row's sample.
            if (i % rows_per_lap == rows_per_lap - 1)
                writer.lap_mark(time_of(i));
            // Taken before the sample is written, so the offset is where this row's record begins.
            record_of_row.push_back(static_cast<int64_t>(writer.bytes().size()));
            writer.sample(row_values(i));
        }
    }

    // Row i normally reads 0.02 * (i + 1). The second stretch's first row reads 0.02 *
    // rows_per_stretch instead, the same as the row before it, which gives the one repeated time.
    static float time_of(int64_t i) { return 0.02f * static_cast<float>(i == rows_per_stretch ? i : i + 1); }

    std::vector<float> row_values(int64_t i) const
    {
        // A sine with its own period per channel, so each such channel changes from one row to the
        // next.
        const auto wave = [i](double period, double size) {
            return static_cast<float>(size * std::sin(static_cast<double>(i) / period));
        };
        return sample_values(channels, {
                                           {"time", time_of(i)},
                                           {"x", static_cast<float>(i)},
                                           {"z", 5},
                                           {"throttle", 0.5f + wave(31, 0.5)},
                                           {"unfiltered throttle", 0.5f + wave(29, 0.5)},
                                           {"steering", wave(17, 0.3)},
                                           {"unfiltered steering", wave(19, 0.3)},
                                           {"fl tyre left temp", 350 + wave(41, 20)},
                                           {"fl tyre center temp", 355 + wave(43, 20)},
                                           {"rr tyre right temp", 340 + wave(47, 20)},
                                           {"fl suspension deflection", wave(7, 0.02)},
                                           {"rr suspension deflection", wave(11, 0.03)},
                                           {"fr undertray ride height", 0.05f + wave(13, 0.01)},
                                           {"rl wheelspin", wave(23, 3)},
                                       });
    }

    fs::path save() const { return folder.write("telemetry.spt", writer.bytes()); }

    // Scans from the first record with a new builder over the read channel names, filling marks
    // and window on the fixture.
    TelemetryRecordScan scan(const ReadOnlyFile& file)
    {
        TelemetryRowBuilder scanner(channels_as_read());
        return scan_telemetry_records(file, records, scanner, writer.timing_key(), marks, window);
    }

    // The builder takes names as telemetry_channel_name gives them, not as they were written.
    std::vector<std::string> channels_as_read() const
    {
        std::vector<std::string> names;
        for (const std::string& channel : channels)
            names.push_back(telemetry_channel_name(channel));
        return names;
    }

    // Floats per built row, used to size the output buffers.
    size_t row_width() const { return static_cast<size_t>(TelemetryRowBuilder(channels_as_read()).row_width()); }
};

TEST_F(TelemetryRecordsTest, CutsTheRowsIntoStretchesAndReadsTheMarks)
{
    const ReadOnlyFile file(save());
    const TelemetryRecordScan found = scan(file);

    EXPECT_EQ(found.counts.rows, outing_rows);
    EXPECT_EQ(found.counts.lap_marks, 4);
    EXPECT_EQ(found.counts.timing_marks, 4);
    // ASSERT, so marks[2] below is in range.
    ASSERT_EQ(marks.count(), 4);
    // The mark at index 2 carries the second lap mark: its time, its split from the first lap
    // mark's time, and code 2.
    EXPECT_FLOAT_EQ(marks[2].timestamp, time_of(2 * rows_per_lap - 1));
    EXPECT_FLOAT_EQ(marks[2].split, time_of(2 * rows_per_lap - 1) - time_of(rows_per_lap - 1));
    EXPECT_EQ(marks[2].code, 2.0f);

    ASSERT_EQ(found.stretches.size(), 3u);
    for (size_t s = 0; s < found.stretches.size(); ++s) {
        const RowStretch& stretch = found.stretches[s];
        // Each stretch begins on a multiple of rows_per_stretch, at that row's sample record.
        const auto first_row = static_cast<int64_t>(s) * rows_per_stretch;
        EXPECT_EQ(stretch.first_row, first_row);
        EXPECT_EQ(stretch.rows, std::min(rows_per_stretch, outing_rows - first_row));
        EXPECT_EQ(stretch.first_record, record_of_row[static_cast<size_t>(first_row)]);
        if (s > 0) {
            // The lead-in points one byte past the start of each of the two records before the
            // stretch. The last test treats that same offset as the start of a sample's values.
            EXPECT_EQ(stretch.lead_in[0], record_of_row[static_cast<size_t>(first_row - 2)] + 1);
            EXPECT_EQ(stretch.lead_in[1], record_of_row[static_cast<size_t>(first_row - 1)] + 1);
            // Stretches abut: each one ends where the next one's first record starts.
            EXPECT_EQ(found.stretches[s - 1].end, stretch.first_record);
        }
    }
    EXPECT_EQ(found.stretches[1].conditions.aids1, static_cast<float>(rows_per_stretch % 7));
    // The last stretch runs to the end of the file.
    EXPECT_EQ(found.stretches.back().end, static_cast<int64_t>(writer.bytes().size()));
}

// Built stretch by stretch, on several threads, the rows are those of one builder that goes
// through the whole stream, to the last bit.
TEST_F(TelemetryRecordsTest, StretchesBuildTheRowsOfOneBuilderOverTheWholeStream)
{
    const ReadOnlyFile file(save());
    const TelemetryRecordScan found = scan(file);
    // Left untouched so both builds start from the same state; the single build below works on a
    // copy.
    const TelemetryRowBuilder fresh(channels_as_read());

    std::vector<float> stretched(static_cast<size_t>(outing_rows) * row_width());
    TelemetryLoadProgress progress(window, "Loading Telemetry...", static_cast<int64_t>(writer.bytes().size()));
    EXPECT_EQ(build_telemetry_rows(file, fresh, found, stretched.data(), progress), outing_rows);

    // One stretch that begins at the first record and covers every row up to the file's end, so
    // one builder goes through the whole stream.
    RowStretch whole = found.stretches.front();
    whole.rows = outing_rows;
    whole.end = found.stretches.back().end;
    std::vector<float> at_once(stretched.size());
    std::vector<uint8_t> buffer;
    TelemetryRowBuilder builder = fresh;
    EXPECT_EQ(build_stretch_rows(file, whole, builder, buffer, at_once.data()), outing_rows);

    // A byte-wise compare, so even the smallest float difference fails the test.
    ASSERT_EQ(std::memcmp(stretched.data(), at_once.data(), stretched.size() * sizeof(float)), 0);
    // Progress must reach full once every stretch is built.
    EXPECT_EQ(window.progress_captions.back(), "Loading Telemetry...100%");
}

// A file that ends its data sooner than when it was scanned keeps the rows before that end,
// even where later stretches still build in full.
TEST_F(TelemetryRecordsTest, RowsEndWhereAChangedFileEndsItsData)
{
    const fs::path path = save();
    const ReadOnlyFile file(path);
    // Scanned before the bytes change, so found still describes the old data.
    const TelemetryRecordScan found = scan(file);

    std::string changed = writer.bytes();
    const size_t ending_row = static_cast<size_t>(rows_per_stretch) + 100;
    // The values of row ending_row start one byte past its record, one 4-byte float per channel;
    // all of them are zeroed.
    const size_t payload = static_cast<size_t>(record_of_row[ending_row]) + 1;
    std::fill(changed.begin() + static_cast<std::ptrdiff_t>(payload),
              changed.begin() + static_cast<std::ptrdiff_t>(payload + 4 * channels.size()), '\0');
    // Overwrites the saved file after file was opened and scanned, so the build reads data the
    // scan never saw.
    folder.write("telemetry.spt", changed);

    std::vector<float> rows(static_cast<size_t>(outing_rows) * row_width());
    TelemetryLoadProgress progress(window, "Loading Telemetry...", static_cast<int64_t>(changed.size()));
    // Only the rows_per_stretch + 100 rows before the zeroed row count, even though the third
    // stretch lies wholly past it.
    EXPECT_EQ(build_telemetry_rows(file, TelemetryRowBuilder(channels_as_read()), found, rows.data(), progress),
              static_cast<int64_t>(ending_row));
}

}  // namespace
}  // namespace lapscope
