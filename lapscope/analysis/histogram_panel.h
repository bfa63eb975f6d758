#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace lapscope {

struct GraphPanel;

// The value bands of a histogram over x_min .. x_max: band k runs from above lower(k) up to
// and including upper(k). Bands start at x_min and follow each other while their lower edge
// lies at or below x_max - 1, at most max_count of them.
struct HistogramBands {
    static constexpr int max_count = 1000;

    double first_edge = 0;
    double width = 0;
    int count = 0;

    double lower(int k) const { return first_edge + k * width; }
    double upper(int k) const { return lower(k + 1); }
    // The band `value` counts in; none at or below the first lower edge, above the last upper
    // edge, or for no number.
    std::optional<int> band_of(double value) const;
};

// The bands of a histogram graph: 50 over the range, or bands as wide as the option text's
// BANDS value. A width of 0 or less gives none.
HistogramBands histogram_bands(double x_min, double x_max, std::string_view options);

// For each band, the share of the block's lap time (in percent) that the graph's y channel
// spends in it: every sample adds the share of the lap that one sample interval makes up.
std::vector<double> histogram_time_shares(GraphPanel& panel, int block, const HistogramBands& bands);

// Draws one block's histogram curve into a "HISTOGRAM" graph's panel: for each band, the share
// of the lap's time (in percent) that the y channel spends in it.
void draw_histogram(GraphPanel& panel, int block);

}  // namespace lapscope
