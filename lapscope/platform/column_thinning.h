#pragma once

#include <QPointF>
#include <cmath>
#include <vector>

namespace lapscope {

// The whole pixel a coordinate in pixels lies in (pixel n covers n .. n + 1): a floor by
// truncation, which is cheaper, where a 64-bit integer holds the coordinate.
inline double whole_pixel(double coordinate)
{
    constexpr double whole_number_limit = 1e15;
    if (!(std::abs(coordinate) < whole_number_limit))
        return std::floor(coordinate);
    const auto whole = static_cast<double>(static_cast<long long>(coordinate));
    return whole > coordinate ? whole - 1 : whole;
}

// Thins a line as it is drawn, so that its cost follows the pixels rather than the points: of
// the points that come one after the other in one pixel column only the first, the lowest, the
// highest and the last are kept (lowest and highest in the order they came), each on its whole
// pixel. The line through them covers the same pixels of the column as the line through all of
// them on their whole pixels, and the steps from one column to the next are kept as they were.
class ColumnThinning {
public:
    explicit ColumnThinning(std::vector<QPointF>& kept) : kept_(kept) {}

    // A point in `column` (a whole pixel) at height `y` in pixels. Heights are compared as they
    // come: the floor keeps their order.
    void add(double column, double y)
    {
        if (count_ > 0 && column == column_) {
            // Without branches: which way a trace goes within a column is hard to foresee.
            ++count_;
            const bool lower = y < low_;
            const bool higher = y > high_;
            low_ = lower ? y : low_;
            low_order_ = lower ? count_ : low_order_;
            high_ = higher ? y : high_;
            high_order_ = higher ? count_ : high_order_;
            last_ = y;
            return;
        }
        start_column(column, y);
    }

    // Hands on the points kept of the column still open.
    void close();

    // Whether the column still open holds points of one pixel only.
    bool on_one_pixel() const { return count_ > 0 && whole_pixel(low_) == whole_pixel(high_); }
    // Forgets the column still open.
    void discard() { count_ = 0; }

private:
    // Out of line, so that the step within a column stays small enough to be inlined.
    void start_column(double column, double y);
    void keep(double y) { kept_.emplace_back(column_, whole_pixel(y)); }
    // An extreme that is neither the first nor the last point.
    void keep_inner(double y, int order)
    {
        if (order != 1 && order != count_)
            keep(y);
    }

    std::vector<QPointF>& kept_;
    double column_ = 0;
    int count_ = 0;
    double first_ = 0, low_ = 0, high_ = 0, last_ = 0;
    int low_order_ = 0;
    int high_order_ = 0;
};

}  // namespace lapscope
