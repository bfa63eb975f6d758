// Lines written straight into an image's pixels: one pixel per step when thin, as wide as the
// pen with round ends when wide, and nothing outside the image however far off the points lie.

#include <QImage>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

#include "lapscope/platform/pixel_lines.h"

namespace lapscope {
namespace {

constexpr QRgb ink = 0xffff0000;
constexpr int side = 60;

class PixelLinesTest : public testing::Test {
protected:
    PixelLinesTest() : image(side, side, QImage::Format_RGB32) { image.fill(Qt::black); }

    void draw(std::vector<QPointF> points, int pen_width)
    {
        PixelLines lines(image);
        lines.polyline(points, ink, pen_width);
    }
    bool lit(int x, int y) const { return image.pixel(x, y) == ink; }
    int lit_count() const
    {
        int n = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                n += lit(x, y);
        return n;
    }
    int lit_in_row(int y) const
    {
        int n = 0;
        for (int x = 0; x < side; ++x)
            n += lit(x, y);
        return n;
    }

    QImage image;
};

struct ThinCase {
    QPointF from, to;
};

class ThinLineTest : public PixelLinesTest, public testing::WithParamInterface<ThinCase> {};

// Both ends, and one pixel per step of the longer axis, each a neighbour of the one before.
TEST_P(ThinLineTest, LightsOnePixelPerStepFromEndToEnd)
{
    const auto [from, to] = GetParam();
    draw({from, to}, 1);
    EXPECT_TRUE(lit(static_cast<int>(from.x()), static_cast<int>(from.y())));
    EXPECT_TRUE(lit(static_cast<int>(to.x()), static_cast<int>(to.y())));
    const bool steep = std::abs(to.y() - from.y()) > std::abs(to.x() - from.x());
    const int steps = static_cast<int>(std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
    EXPECT_EQ(lit_count(), steps + 1);
    int last_minor = -1;
    const int major_first = static_cast<int>(steep ? std::min(from.y(), to.y()) : std::min(from.x(), to.x()));
    for (int major = major_first; major <= major_first + steps; ++major) {
        int minor = -1;
        for (int m = 0; m < side; ++m)
            if (steep ? lit(m, major) : lit(major, m))
                minor = m;
        ASSERT_GE(minor, 0) << "no pixel at step " << major;
        if (last_minor >= 0) {
            EXPECT_LE(std::abs(minor - last_minor), 1);
        }
        last_minor = minor;
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, ThinLineTest,
                         testing::Values(ThinCase{{5, 10}, {50, 10}}, ThinCase{{10, 50}, {10, 3}},
                                         ThinCase{{2, 2}, {40, 40}}, ThinCase{{50, 7}, {3, 30}},
                                         ThinCase{{20, 55}, {27, 1}}, ThinCase{{30, 30}, {30, 30}}));

// An even width lies on the pixel corners and an odd one on the pixel centres, so a line is as
// many pixels across as its pen is wide; a lone point is the pen's round dot.
TEST_F(PixelLinesTest, WideLineIsAsWideAsItsPenWithRoundEnds)
{
    for (int width : {1, 2, 3, 6}) {
        image.fill(Qt::black);
        draw({{10, 30}, {50, 30}}, width);
        int rows = 0;
        for (int y = 0; y < side; ++y)
            rows += lit(30, y);
        EXPECT_EQ(rows, width);
        EXPECT_EQ(lit(9, 30), width > 1) << "round end, width " << width;
    }
    const std::pair<int, int> dots[] = {{1, 1}, {2, 4}, {3, 9}, {6, 32}};  // width, pixels
    for (const auto& [width, pixels] : dots) {
        image.fill(Qt::black);
        draw({{30, 30}}, width);
        EXPECT_EQ(lit_count(), pixels) << width;
    }
}

// Points far outside, or no numbers at all, draw what falls inside and nothing else, at once.
TEST_F(PixelLinesTest, FarOffPointsDrawOnlyWhatFallsInside)
{
    constexpr double far = 1e12;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (int width : {1, 4}) {
        image.fill(Qt::black);
        draw({{-far, 20}, {far, 20}}, width);
        EXPECT_EQ(lit_in_row(20), side) << width;
        EXPECT_EQ(lit_count(), side * width) << width;

        image.fill(Qt::black);
        draw({{-far, -far}, {-far, far}, {nan, 10}, {inf, 10}, {10, -inf}}, width);
        EXPECT_EQ(lit_count(), 0) << width;
    }
}

}  // namespace
}  // namespace lapscope
