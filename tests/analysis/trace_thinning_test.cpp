// Drawing a trace thinned to what each pixel column shows gives the picture that drawing every
// segment of it gives, on a lap of the demo outing: the same pixels but for some at the ends of
// a column's run, moved by one.

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "lapscope/analysis/graph_panel.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/trace_drawing.h"
#include "lapscope/data/colour_helpers.h"
#include "lapscope/data/telemetry_reader.h"
#include "lapscope/platform/canvas.h"
#include "support/telemetry_test_outing.h"
#include "tools/telemetry_writer/demo_outing.h"
#include "tools/telemetry_writer/telemetry_writer.h"

namespace lapscope {
namespace {

constexpr Colour trace_red = rgb(255, 60, 20);

struct ThinningCase {
    const char* name;
    const char* x;
    const char* y;
    double x_min, x_max, y_min, y_max;
    const char* options;
    int width;  // panel pixels
};

class TraceThinningTest : public testing::TestWithParam<ThinningCase> {
protected:
    // The demo outing, loaded once for all cases.
    static void SetUpTestSuite()
    {
        outing = std::make_unique<TelemetryTestContext>();
        outing->save_player_file(demo_driver, demo_player_file());
        const std::filesystem::path file = outing->root.write("sim/telemetry.spt", make_demo_outing({}));
        load_telemetry_file(outing->context, file);
    }
    static void TearDownTestSuite() { outing.reset(); }

    // The third lap of the outing: a flying lap.
    static int flying_lap()
    {
        int laps = 0;
        for (int block = 1; block <= outing->store.block_count; ++block)
            if (outing->store.block_type[block] == block_lap && ++laps == 3)
                return block;
        return 0;
    }

    // A black panel in the case's value coordinates, y upwards.
    static void prepare(Canvas& canvas, const ThinningCase& c)
    {
        canvas.resize(c.width, 300);
        canvas.set_back_colour(0);
        canvas.clear();
        canvas.set_scale(c.x_min, c.y_max, c.x_max, c.y_min);
    }

    static inline std::unique_ptr<TelemetryTestContext> outing;
    GraphTable table;
    GraphScratch scratch;
    ZoomWindow no_zoom;
};

bool same_colour(const QColor& a, const QColor& b)
{
    // Shades of neighbouring samples differ by a few steps.
    constexpr int shade_step = 12;
    return std::abs(a.red() - b.red()) <= shade_step && std::abs(a.green() - b.green()) <= shade_step &&
           std::abs(a.blue() - b.blue()) <= shade_step;
}

// Whether `image` has a pixel of `colour` at `pixel` or next to it.
bool near(const QImage& image, QPoint pixel, const QColor& colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(pixel + QPoint(dx, dy)) && same_colour(image.pixelColor(pixel + QPoint(dx, dy)), colour))
                return true;
    return false;
}

struct Comparison {
    int trace_pixels = 0;  // of the full drawing
    int differing = 0;
    int astray = 0;  // differing pixels with nothing of their colour next to them in the other picture
};

Comparison compare(const QImage& thinned, const QImage& full)
{
    Comparison result;
    for (int row = 0; row < full.height(); ++row)
        for (int column = 0; column < full.width(); ++column) {
            const QColor t = thinned.pixelColor(column, row), f = full.pixelColor(column, row);
            result.trace_pixels += f != Qt::black;
            if (same_colour(t, f))
                continue;
            ++result.differing;
            result.astray += !near(full, {column, row}, t) || !near(thinned, {column, row}, f);
        }
    return result;
}

TEST_P(TraceThinningTest, ThinnedTraceLooksLikeEverySegmentDrawn)
{
    const ThinningCase& c = GetParam();
    table.graph_count = 1;
    table.graph_x_channel[0] = c.x;
    table.graph_y_channel[0] = c.y;
    table.graph_options[0] = std::string(" ") + c.options + " ";
    const int lap = flying_lap();
    ASSERT_NE(lap, 0);

    Canvas thinned;
    Canvas full;
    full.set_thins_traces(false);
    for (Canvas* canvas : {&thinned, &full}) {
        prepare(*canvas, c);
        GraphPanel panel{*canvas, 0, table, scratch, outing->store, outing->translator, outing->log,
                         outing->program_folder, 1, FontSizes{}};
        draw_trace(panel, no_zoom, lap, trace_red);
    }
    ASSERT_GT(read_series(outing->store, lap, c.x, scratch.series_x), 4 * c.width);  // several samples per column

    // Where the two differ, a pixel of the trace has moved to its neighbour at the end of a
    // run of pixels in a column: the rasteriser picks it from where the line crosses the pixel.
    const Comparison difference = compare(thinned.image(), full.image());
    EXPECT_LE(difference.astray, 5);
    EXPECT_LE(difference.differing, difference.trace_pixels / 8) << difference.trace_pixels;
}

// The lap is about 3.7 km and 3800 samples long.
INSTANTIATE_TEST_SUITE_P(
    DemoLaps, TraceThinningTest,
    testing::Values(ThinningCase{"speed_over_distance", "distance", "velocity", 0, 3800, 0, 200, "", 400},
                    ThinningCase{"wide_speed", "distance", "velocity", 0, 3800, 0, 200, "WIDELINES", 400},
                    ThinningCase{"throttle_over_time", "time", "throttle", 0, 110, -5, 105, "", 300},
                    ThinningCase{"gear_flat_runs", "distance", "gear", 0, 3800, 0, 7, "NOTONCHANGE", 400},
                    ThinningCase{"shaded_track_map", "x", "z", -1000, 1000, -1000, 1000,
                                 "ZVALUE=(velocity,0,200)", 300}),
    [](const testing::TestParamInfo<ThinningCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace lapscope
