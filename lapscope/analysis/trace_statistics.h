#pragma once

#include <limits>
#include <string>
#include <vector>

namespace lapscope {

struct GraphPanel;

// The samples of a trace that lie inside the zoom window.
struct TraceStatistics {
    double largest = -std::numeric_limits<double>::infinity();
    double smallest = std::numeric_limits<double>::infinity();
    double sum = 0;
    int count = 0;
    double first = 0;  // y of the first and the last sample counted
    double last = 0;

    void add(double y);
    double mean() const { return sum / count; }
};

// The column's texts, top to bottom: maximum, mean and minimum with two decimals, one when the
// maximum's magnitude is above 100, none above 1000; for delta time the last counted value
// less the first, always with two.
std::vector<std::string> statistics_column(const TraceStatistics& statistics, bool delta_time);

// Prints the statistics as the next column of the small table at the top left of the panel:
// maximum, mean and minimum, and for delta time the change across the window ("t2-t1"). The
// row labels come with the first column of the graph. Numbers are in the panel's drawing
// colour; raises items_drawn.
void print_statistics(GraphPanel& panel, const TraceStatistics& statistics, bool delta_time);

}  // namespace lapscope
