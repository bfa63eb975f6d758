// Drawing a trace thinned to what each pixel column shows gives the picture that drawing every
// segment of it gives, on a lap of the demo outing, pixel for pixel.

#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "lapscope/analysis/graph_panel.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/analysis/trace_drawing.h"
#include "lapscope/data/store/colour_helpers.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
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
    // A zoom window: the trace dimmed, then the window bright.
    const char* zoom_channel = "";
    double zoom_from = 0, zoom_to = 0;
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
};

// Pixels that differ between the two pictures, and pixels of the trace in the full one.
struct Comparison {
    int trace_pixels = 0;
    int differing = 0;
};

Comparison compare(const QImage& thinned, const QImage& full)
{
    Comparison result;
    for (int row = 0; row < full.height(); ++row)
        for (int column = 0; column < full.width(); ++column) {
            const QRgb f = full.pixel(column, row);
            result.trace_pixels += f != qRgb(0, 0, 0);
            result.differing += thinned.pixel(column, row) != f;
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

    ZoomWindow zoom;
    zoom.zoom_channel = c.zoom_channel;
    zoom.zoom_from = c.zoom_from;
    zoom.zoom_to = c.zoom_to;

    Canvas thinned;
    Canvas full;
    full.set_thins_traces(false);
    for (Canvas* canvas : {&thinned, &full}) {
        prepare(*canvas, c);
        scratch.items_drawn = 0;  // each picture is a panel's first trace, with the statistics' labels
        GraphPanel panel{
            *canvas, 0,          table, scratch, outing->store, outing->translator, outing->log, outing->program_folder,
            1,       FontSizes{}};
        draw_trace(panel, zoom, lap, trace_red);
    }
    ASSERT_GT(read_series(outing->store, lap, c.x, scratch.series_x), 4 * c.width);  // several samples per column

    const Comparison difference = compare(thinned.image(), full.image());
    EXPECT_GT(difference.trace_pixels, c.width / 2);
    EXPECT_LE(difference.differing, 5) << "of " << difference.trace_pixels;
}

// The lap is about 3.7 km and 3800 samples long.
INSTANTIATE_TEST_SUITE_P(
    DemoLaps, TraceThinningTest,
    testing::Values(ThinningCase{"speed_over_distance", "distance", "velocity", 0, 3800, 0, 200, "", 400},
                    ThinningCase{"wide_speed", "distance", "velocity", 0, 3800, 0, 200, "WIDELINES", 400},
                    ThinningCase{"steering_narrow", "distance", "steering", 0, 3800, -0.5, 0.5, "", 100},
                    ThinningCase{"rpm_narrow", "distance", "engine rpm", 0, 3800, 0, 9000, "", 100},
                    ThinningCase{"throttle_over_time", "time", "throttle", 0, 110, -5, 105, "", 300},
                    ThinningCase{"zoomed_speed_with_dots", "distance", "velocity", 0, 3800, 0, 200, "DOTS", 400,
                                 "distance", 1000, 2000},
                    ThinningCase{"gear_flat_runs", "distance", "gear", 0, 3800, 0, 7, "NOTONCHANGE", 400},
                    ThinningCase{"shaded_track_map", "x", "z", -1000, 1000, -1000, 1000, "ZVALUE=(velocity,0,200)",
                                 300},
                    ThinningCase{"shaded_speed", "distance", "velocity", 0, 3800, 0, 200, "ZVALUE=(throttle,0,100)",
                                 400}),
    [](const testing::TestParamInfo<ThinningCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lapscope
