#include "lapscope/data/telemetry_row_pass.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "lapscope/data/telemetry_load_progress.h"
#include "lapscope/data/telemetry_records.h"
#include "lapscope/data/telemetry_row_builder.h"

namespace lapscope {

namespace {

// The display shows the rows built in whole multiples of this many.
constexpr int64_t rows_per_refresh = 40;
// How long the calling thread waits for a stretch to be built before it pumps messages anyway.
constexpr std::chrono::milliseconds longest_wait_between_refreshes{20};

int64_t whole_refreshes(int64_t rows)
{
    return rows - rows % rows_per_refresh;
}

// What the builder threads share: the next stretch to build, and what they report back.
class RowWork {
public:
    RowWork(const ReadOnlyFile& file, const TelemetryRowBuilder& fresh_builder, const TelemetryRecordScan& scan,
            float* rows)
        : file_(file), fresh_builder_(fresh_builder), scan_(scan), rows_(rows), stored_(scan.counts.rows)
    {
    }

    // A builder thread: takes stretches until none are left, a thread failed or it is asked to stop.
    void build_stretches(std::stop_token stop)
    {
        std::vector<uint8_t> buffer;
        try {
            for (size_t next = next_stretch_++; next < scan_.stretches.size() && !stop.stop_requested() && !failed_;
                 next = next_stretch_++)
                build(scan_.stretches[next], buffer);
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = std::current_exception();
            failed_ = true;
        }
        std::lock_guard lock(mutex_);
        ++threads_done_;
        changed_.notify_one();
    }

    // Refreshes the display as stretches are built, until `threads` builder threads are done.
    void show_progress(int threads, TelemetryLoadProgress& progress)
    {
        std::unique_lock lock(mutex_);
        while (threads_done_ < threads) {
            changed_.wait_for(lock, longest_wait_between_refreshes);
            const int64_t built = rows_built_;
            lock.unlock();
            progress.refresh(static_cast<int>(whole_refreshes(built)));
            lock.lock();
        }
    }

    int64_t stored_rows() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
        return stored_;
    }

private:
    void build(const RowStretch& stretch, std::vector<uint8_t>& buffer)
    {
        TelemetryRowBuilder builder = fresh_builder_;
        float* first_row = rows_ + stretch.first_row * builder.row_width();
        const int64_t built = build_stretch_rows(file_, stretch, builder, buffer, first_row);
        std::lock_guard lock(mutex_);
        rows_built_ += built;
        if (built < stretch.rows)
            stored_ = std::min(stored_, stretch.first_row + built);
        changed_.notify_one();
    }

    const ReadOnlyFile& file_;
    const TelemetryRowBuilder& fresh_builder_;
    const TelemetryRecordScan& scan_;
    float* rows_;
    std::atomic<size_t> next_stretch_ = 0;
    std::atomic<bool> failed_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    int64_t rows_built_ = 0;
    int64_t stored_;
    int threads_done_ = 0;
    std::exception_ptr failure_;
};

int builder_threads(size_t stretches)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::min(cores, stretches));
}

} // namespace

int64_t build_telemetry_rows(const ReadOnlyFile& file, const TelemetryRowBuilder& fresh_builder,
                             const TelemetryRecordScan& scan, float* rows, TelemetryLoadProgress& progress)
{
    RowWork work(file, fresh_builder, scan, rows);
    progress.refresh(0);
    {
        const int threads = builder_threads(scan.stretches.size());
        // Joined when this block ends, also when a refresh throws: they write into `rows`.
        std::vector<std::jthread> builders;
        for (int i = 0; i < threads; ++i)
            builders.emplace_back([&work](std::stop_token stop) { work.build_stretches(stop); });
        work.show_progress(threads, progress);
    }
    const int64_t stored = work.stored_rows();
    progress.refresh(static_cast<int>(whole_refreshes(stored)));
    return stored;
}

} // namespace lapscope
