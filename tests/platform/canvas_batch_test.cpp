// Polylines and circles drawn many at a time look like the same lines and circles drawn one by
// one.

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

#include "lapscope/platform/canvas.h"

namespace lapscope {
namespace {

constexpr Colour red = rgb(255, 0, 0);
constexpr Colour blue = rgb(0, 0, 255);

// Two 100 x 100 canvases, black, in a user scale with y upwards.
class CanvasBatchTest : public testing::Test {
protected:
    CanvasBatchTest()
    {
        for (Canvas* canvas : {&batch, &single}) {
            canvas->resize(100, 100);
            canvas->set_back_colour(0);
            canvas->clear();
            canvas->set_scale(0, 50, 50, 0);
        }
    }

    static int count(const Canvas& canvas, Colour colour)
    {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                n += from_qcolor(canvas.image().pixelColor(x, y)) == colour;
        return n;
    }
    static Colour at(const Canvas& canvas, int x, int y) { return from_qcolor(canvas.image().pixelColor(x, y)); }

    // Whether every pixel of `colour` in `a` has one of that colour in `b` at most a pixel away.
    static bool near_pixels_of(const Canvas& a, const Canvas& b, Colour colour)
    {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                if (at(a, x, y) != colour)
                    continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = x + dx >= 0 && x + dx < 100 && y + dy >= 0 && y + dy < 100 &&
                               at(b, x + dx, y + dy) == colour;
                if (!near)
                    return false;
            }
        return true;
    }

    Canvas batch;
    Canvas single;
    const std::vector<QPointF> zigzag{{2, 2}, {10, 40}, {20, 5.3}, {30.7, 30}, {45, 12}};
    // The same points moved to the top left corner of their pixels, two to a unit.
    const std::vector<QPointF> zigzag_on_pixels{{2, 2}, {10, 40}, {20, 5.5}, {30.5, 30}, {45, 12}};
};

// A polyline's points go to whole pixels, so that thinning it changes no pixel; its lines are
// the painter's lines between those pixels, up to where a slanted line takes its step.
TEST_F(CanvasBatchTest, ThinPolylineFollowsItsLinesBetweenWholePixels)
{
    batch.polyline(zigzag, red);
    const std::vector<QPointF>& points = zigzag_on_pixels;
    for (std::size_t i = 1; i < points.size(); ++i)
        single.line(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(), red);
    EXPECT_TRUE(near_pixels_of(batch, single, red));
    EXPECT_TRUE(near_pixels_of(single, batch, red));
    EXPECT_NEAR(count(batch, red), count(single, red), 4);
    for (const QPointF& point : points)  // every corner
        EXPECT_EQ(at(batch, static_cast<int>(2 * point.x()), static_cast<int>(2 * (50 - point.y()))), red);
    EXPECT_EQ(batch.current_x(), 45);
    EXPECT_EQ(batch.current_y(), 12);
}

TEST_F(CanvasBatchTest, WidePolylineIsAsWideAsItsPenWithRoundEnds)
{
    batch.set_draw_width(6);
    single.set_draw_width(6);
    batch.polyline(std::vector<QPointF>{{10, 25}, {40, 25}}, red);
    single.line(10, 25, 40, 25, red);
    const auto column = [](const Canvas& canvas, int x) {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            n += at(canvas, x, y) == red;
        return n;
    };
    EXPECT_EQ(column(batch, 50), 6);
    EXPECT_EQ(column(batch, 50), column(single, 50));
    EXPECT_EQ(at(batch, 18, 50), red);  // the round end reaches past the end point
    EXPECT_NEAR(count(batch, red), count(single, red), count(single, red) / 20);
}

TEST_F(CanvasBatchTest, FewerThanTwoPointsDrawNothing)
{
    batch.polyline(std::vector<QPointF>{{10, 25}}, red);
    batch.circles(std::vector<QPointF>{}, 2, red);
    EXPECT_EQ(count(batch, red), 0);
}

TEST_F(CanvasBatchTest, CirclesAreFilledOrHollowLikeEllipses)
{
    const std::vector<QPointF> centres{{10, 10}, {25.3, 30.6}, {40, 40}};
    for (FillStyle style : {FillStyle::solid, FillStyle::transparent}) {
        for (Canvas* canvas : {&batch, &single}) {
            canvas->clear();
            canvas->set_fill_style(style);
            canvas->set_fill_colour(blue);
        }
        batch.circles(centres, 2, red);  // 4 pixels
        for (const QPointF& centre : centres)
            single.ellipse(centre.x(), centre.y(), 2, red);
        EXPECT_NEAR(count(batch, red), count(single, red), 3);
        EXPECT_EQ(count(batch, blue) > 0, style == FillStyle::solid);
        EXPECT_NEAR(count(batch, blue), count(single, blue), 6);
        EXPECT_EQ(at(batch, 20, 80) == blue, style == FillStyle::solid);  // the middle of the first
    }
}

}  // namespace
}  // namespace lapscope
