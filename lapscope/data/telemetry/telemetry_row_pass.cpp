#include "lapscope/data/telemetry/telemetry_row_pass.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "lapscope/data/base/parallel_work.h"
#include "lapscope/data/telemetry/telemetry_load_progress.h"
#include "lapscope/data/telemetry/telemetry_records.h"
#include "lapscope/data/telemetry/telemetry_row_builder.h"

namespace lapscope {

namespace {

// The display shows the rows built in whole multiples of this many.
constexpr int64_t rows_per_refresh = 40;

int whole_refreshes(int64_t rows)
{
    return static_cast<int>(rows - rows % rows_per_refresh);
}

// Each thread keeps the memory of the bytes it read for the stretch before, about 200 kB, for
// the rest of the run: the pool's threads live as long, and a fresh buffer per stretch
// made loads a few percent slower.
std::vector<uint8_t>& stretch_buffer()
{
    thread_local std::vector<uint8_t> buffer;
    return buffer;
}

}  // namespace

int64_t build_telemetry_rows(const ReadOnlyFile& file, const TelemetryRowBuilder& fresh_builder,
                             const TelemetryRecordScan& scan, float* rows, TelemetryLoadProgress& progress)
{
    std::atomic<int64_t> rows_built = 0;
    std::mutex stored_mutex;
    int64_t stored = scan.counts.rows;
    const auto build = [&](std::size_t item) {
        const RowStretch& stretch = scan.stretches[item];
        TelemetryRowBuilder builder = fresh_builder;
        float* first_row = rows + stretch.first_row * builder.row_width();
        const int64_t built = build_stretch_rows(file, stretch, builder, stretch_buffer(), first_row);
        rows_built += built;
        if (built < stretch.rows) {
            std::lock_guard lock(stored_mutex);
            stored = std::min(stored, stretch.first_row + built);
        }
    };
    progress.refresh(0);
    do_in_parallel(scan.stretches.size(), build, [&] { progress.refresh(whole_refreshes(rows_built)); });
    progress.refresh(whole_refreshes(stored));
    return stored;
}

}  // namespace lapscope
