/*
 * Thins a line one pixel column at a time: add() follows the open column, and close() hands its
 * first, extremes and last point to the shared vector before the next column starts.
 */
#include "lapscope/platform/column_thinning.h"

namespace lapscope {

void ColumnThinning::start_column(double column, double y)
{
    close();
    column_ = column;
    first_ = low_ = high_ = last_ = y;
    count_ = low_order_ = high_order_ = 1;
}

void ColumnThinning::close()
{
    if (count_ == 0)
        return;
    keep(first_);
    // The two extremes go out in the order they came. Equal orders happen only when both are still
    // the first point, which keep_inner() skips.
    if (low_order_ < high_order_) {
        keep_inner(low_, low_order_);
        keep_inner(high_, high_order_);
    } else {
        keep_inner(high_, high_order_);
        if (low_order_ != high_order_)
            keep_inner(low_, low_order_);
    }
    // With a single point, last is the first point and was already kept.
    if (count_ > 1)
        keep(last_);
    count_ = 0;
}

}  // namespace lapscope
