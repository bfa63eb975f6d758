/*
 * Tells lap marks from sector marks by the fraction in their code, and keeps marks in a fixed
 * table filled from entry 1 upward.
 */
#include "lapscope/data/telemetry/timing_marks.h"

#include <cmath>

namespace lapscope {

bool TimingMark::is_lap_mark() const
{
    return code == std::floor(code);
}

int TimingMark::lap_number() const
{
    // Code 3.2 gives floor(4.2) = 4.
    return static_cast<int>(std::floor(static_cast<double>(code) + 1.0));
}

void TimingMarks::clear()
{
    marks_.fill(TimingMark{});
    count_ = 0;
}

bool TimingMarks::add(const TimingMark& mark)
{
    if (count_ >= max_marks)
        return false;
    ++count_;
    marks_[static_cast<std::size_t>(count_)] = mark;
    return true;
}

}  // namespace lapscope
