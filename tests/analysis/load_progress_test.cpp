#include <QImage>
#include <cmath>
#include <algorithm>

#include <gtest/gtest.h>

#include "lapscope/data/base/value_helpers.h"
#include "lapscope/data/telemetry/telemetry_load_progress.h"
#include "lapscope/platform/canvas.h"
#include "support/home_fixture.h"

namespace lapscope {
namespace {

constexpr int rows_per_refresh = 40;
constexpr double bytes_per_row = 228;

class LoadProgressTest : public HomeFixture {
protected:
    Canvas& box = dynamic_cast<Canvas&>(home.progress_box());
};

// The bar as a refresh at `rows` of `expected_rows` draws it, whatever it showed before.
void draw_bar(Canvas& canvas, int rows, double expected_rows)
{
    const double percent = std::min(100.0, rows / expected_rows * 100.0);
    canvas.set_scale(0, 0, 100, 100);
    canvas.filled_box(0, 0, percent, 100,
                      rgb(static_cast<int>(round_half_even(2.55 * percent)), 0,
                          static_cast<int>(round_half_even(100.0 - percent))));
}

// Skipping the refreshes that would look the same leaves the same picture, at every stage of a
// load, as drawing the bar at every refresh.
TEST_F(LoadProgressTest, TheBarLooksAsIfDrawnAtEveryRefresh)
{
    const int64_t file_length = 3'000'000;
    const double expected_rows = static_cast<double>(file_length) / bytes_per_row;
    Canvas every_refresh(nullptr);
    every_refresh.resize(box.size());
    every_refresh.set_back_colour(rgb(0, 0, 0));
    every_refresh.clear();
    box.clear();
    TelemetryLoadProgress progress(home, "Loading Telemetry...", file_length);
    for (int rows = 0; rows <= expected_rows * 1.05; rows += rows_per_refresh) {
        progress.refresh(rows);
        draw_bar(every_refresh, rows, expected_rows);
        ASSERT_EQ(box.image(), every_refresh.image()) << rows << " rows";
    }
    EXPECT_EQ(home.current_progress_caption(), "Loading Telemetry...100%");
}

}  // namespace
}  // namespace lapscope
