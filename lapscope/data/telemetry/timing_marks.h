#pragma once

#include <array>
#include <cstddef>

namespace lapscope {

// One sector or lap line crossing of a telemetry file.
struct TimingMark {
    int flag = 0;         // 1 for every mark the reader writes; lap cutting selects by it
    float split = 0;      // mark time minus the lap start time (previous lap mark, 0 before the first)
    float code = 0;       // lap counter, + 0.1 for a sector 1 mark, + 0.2 for a sector 2 mark
    float timestamp = 0;  // the unmasked mark time, seconds on the outing's time channel

    // A lap mark carries the plain lap counter; sector marks carry a fraction.
    bool is_lap_mark() const;
    // The lap a mark belongs to: the lap mark with counter m ends lap m + 1, and so do the
    // sector marks m + 0.1 and m + 0.2 recorded before it.
    int lap_number() const;
};

// The timing marks of the telemetry file read last, numbered from 1 like the file's laps.
// The reader rebuilds it for every file; lap cutting reads it (and may add its placeholder).
class TimingMarks {
public:
    static constexpr int max_marks = 1000;

    // Entries 1 .. count are in use; entry 0 is never used.
    const TimingMark& operator[](int index) const { return marks_[static_cast<std::size_t>(index)]; }
    TimingMark& operator[](int index) { return marks_[static_cast<std::size_t>(index)]; }
    int count() const { return count_; }

    // Empties the table and clears every entry.
    void clear();
    // Appends a mark; false, changing nothing, when the table already holds max_marks.
    bool add(const TimingMark& mark);

private:
    std::array<TimingMark, max_marks + 1> marks_{};
    int count_ = 0;
};

}  // namespace lapscope
