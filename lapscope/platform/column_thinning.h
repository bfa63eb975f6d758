#pragma once

#include <QPointF>
#include <cmath>
#include <vector>

namespace lapscope {

// Thins a line of points in pixels as it is drawn, so that its cost follows the pixels rather
// than the points: of the points that come one after the other in one pixel column only the
// first, the lowest, the highest and the last are kept (lowest and highest in the order they
// came). The line through them covers the same pixels of the column as the line through all
// of them, and the steps from one column to the next are kept as they were.
class ColumnThinning {
public:
    explicit ColumnThinning(std::vector<QPointF>& kept) : kept_(kept) {}

    void add(QPointF point)
    {
        const double column = column_of(point);
        if (count_ > 0 && column == column_) {
            ++count_;
            if (point.y() < low_.y()) {
                low_ = point;
                low_order_ = count_;
            }
            if (point.y() > high_.y()) {
                high_ = point;
                high_order_ = count_;
            }
            last_ = point;
            return;
        }
        close();
        column_ = column;
        first_ = low_ = high_ = last_ = point;
        count_ = low_order_ = high_order_ = 1;
    }

    // Hands on the points kept of the column still open.
    void close()
    {
        if (count_ == 0)
            return;
        kept_.push_back(first_);
        if (low_order_ < high_order_) {
            keep_inner(low_, low_order_);
            keep_inner(high_, high_order_);
        } else {
            keep_inner(high_, high_order_);
            if (low_order_ != high_order_)
                keep_inner(low_, low_order_);
        }
        if (count_ > 1)
            kept_.push_back(last_);
        count_ = 0;
    }

private:
    // The pixel column a point is drawn in: pixel n covers n .. n + 1. Truncation is a cheap
    // floor within the range a 64-bit integer holds.
    static double column_of(QPointF point)
    {
        const double x = point.x();
        if (!(std::abs(x) < whole_number_limit))
            return std::floor(x);
        const auto whole = static_cast<double>(static_cast<long long>(x));
        return whole > x ? whole - 1 : whole;
    }
    static constexpr double whole_number_limit = 1e15;

    // An extreme that is neither the first nor the last point.
    void keep_inner(QPointF point, int order)
    {
        if (order != 1 && order != count_)
            kept_.push_back(point);
    }

    std::vector<QPointF>& kept_;
    double column_ = 0;
    int count_ = 0;
    QPointF first_, low_, high_, last_;
    int low_order_ = 0;
    int high_order_ = 0;
};

} // namespace lapscope
