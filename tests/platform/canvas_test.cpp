/*
 * Checks the drawing canvas by reading its image back pixel by pixel: colour packing, the pixel,
 * twips and user scales, lines, boxes, ellipses, the XOR pen, text measuring and printing,
 * resizing, clearing, and mouse signals reported in scale units. Every fixture test starts from a
 * 100 x 100 canvas cleared to black in pixel scale, so pixel and scale coordinates agree until a
 * test calls set_scale or set_scale_mode. Results are compared through from_qcolor, so
 * expectations are written as Colour values rather than QColor.
 */
#include "lapscope/platform/canvas.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace lapscope {
namespace {

constexpr Colour black = rgb(0, 0, 0);
constexpr Colour red = rgb(255, 0, 0);
constexpr Colour green = rgb(0, 255, 0);
constexpr Colour blue = rgb(0, 0, 255);

// A 100 x 100 canvas cleared to black, in pixel scale.
class CanvasTest : public testing::Test {
protected:
    CanvasTest()
    {
        canvas.resize(100, 100);
        canvas.set_back_colour(black);
        canvas.clear();
    }

    Colour at(int x, int y) const { return from_qcolor(canvas.image().pixelColor(x, y)); }

    // Walks the image's own size rather than a fixed 100 x 100, so it still counts every pixel
    // after a resize.
    int count(Colour colour) const
    {
        int n = 0;
        for (int y = 0; y < canvas.image().height(); ++y)
            for (int x = 0; x < canvas.image().width(); ++x)
                n += at(x, y) == colour;
        return n;
    }

    Canvas canvas;
};

// Colour keeps red in the low byte, green next and blue above. So 0x220000 is blue 34, and
// QColor(85, 102, 119) packs to 0x776655.
TEST(CanvasColour, ConvertsTheLowByteAsRed)
{
    EXPECT_EQ(to_qcolor(rgb(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(to_qcolor(0x220000), QColor(0, 0, 34));
    EXPECT_EQ(from_qcolor(QColor(85, 102, 119)), Colour{0x776655});
}

// set_scale takes left, top, right, bottom, so a top of 100 and a bottom of 0 give a height of
// -100. User y 90 then maps to pixel row (90 - 100) / -100 * 100 = 10, and pixel row 75 maps back
// to user y 25.
TEST_F(CanvasTest, UserScaleWithTopAboveBottomGrowsUpwards)
{
    canvas.set_scale(0, 100, 100, 0);
    EXPECT_EQ(canvas.scale_mode(), ScaleMode::user);
    EXPECT_DOUBLE_EQ(canvas.scale_height(), -100);

    canvas.pset(10, 90, red);
    EXPECT_EQ(at(10, 10), red);
    EXPECT_EQ(canvas.to_pixels(10, 90), QPointF(10, 10));
    EXPECT_EQ(canvas.from_pixels(QPointF(25, 75)), QPointF(25, 25));
}

// The second call has left equal to right, a zero width, and is dropped as a whole. The left edge
// stays -1 from the first call instead of becoming 5.
TEST_F(CanvasTest, ZeroExtentScaleIsIgnored)
{
    canvas.set_scale(-1, 1, 1, -1);
    canvas.set_scale(5, 0, 5, 10);
    EXPECT_DOUBLE_EQ(canvas.scale_left(), -1);
    EXPECT_DOUBLE_EQ(canvas.scale_width(), 2);
}

// Only the pixels strictly between the end points are checked. The rows just above and below prove
// the line is one pixel tall.
TEST_F(CanvasTest, LineCoversItsPixelsAndNoOthers)
{
    canvas.line(10, 50, 60, 50, red);
    for (int x = 11; x < 60; ++x)
        EXPECT_EQ(at(x, 50), red) << x;
    EXPECT_EQ(at(5, 50), black);
    EXPECT_EQ(at(65, 50), black);
    EXPECT_EQ(at(30, 49), black);
    EXPECT_EQ(at(30, 51), black);

    canvas.line(0, 0, 40, 40, green);
    EXPECT_EQ(at(20, 20), green);
    EXPECT_EQ(at(20, 25), black);
}

// A pen 5 wide centred on row 50 covers rows 48 to 52, so row 54 is outside it.
TEST_F(CanvasTest, DrawWidthWidensLines)
{
    canvas.set_draw_width(5);
    canvas.line(10, 50, 60, 50, red);
    EXPECT_EQ(at(30, 48), red);
    EXPECT_EQ(at(30, 52), red);
    EXPECT_EQ(at(30, 54), black);
}

// With y growing upwards on a 100-pixel scale, user y 80 is pixel row 20 and y 60 is row 40. Both
// corners are included, so each side spans 21 pixels.
TEST_F(CanvasTest, FilledBoxIncludesBothCorners)
{
    canvas.set_scale(0, 100, 100, 0);
    canvas.filled_box(20, 80, 40, 60, red);  // pixels 20..40 across, 20..40 down
    EXPECT_EQ(count(red), 21 * 21);
    EXPECT_EQ(at(20, 20), red);
    EXPECT_EQ(at(40, 40), red);
    EXPECT_EQ(at(41, 30), black);
}

// Under the fixture's fill style a box is only its outline. With the solid style the inside takes
// the fill colour, while the edge keeps the line colour.
TEST_F(CanvasTest, BoxIsFilledOnlyWithSolidFillStyle)
{
    canvas.set_fill_colour(blue);
    canvas.box(10, 10, 30, 30, red);
    EXPECT_EQ(at(10, 20), red);
    EXPECT_EQ(at(20, 20), black);

    canvas.set_fill_style(FillStyle::solid);
    canvas.box(50, 50, 70, 70, red);
    EXPECT_EQ(at(50, 60), red);
    EXPECT_EQ(at(70, 60), red);
    EXPECT_EQ(at(60, 60), blue);
}

// The radius is horizontal and the aspect scales it vertically: 20 across and 20 * 0.5 = 10 down.
// The edges therefore lie at x 30 and y 40.
TEST_F(CanvasTest, EllipseUsesTheHorizontalRadiusAndAspect)
{
    canvas.set_fill_style(FillStyle::solid);
    canvas.set_fill_colour(blue);
    canvas.ellipse(50, 50, 20, red, 0.5);  // 40 pixels wide, 20 high
    EXPECT_EQ(at(50, 50), blue);
    EXPECT_EQ(at(30, 50), red);
    EXPECT_EQ(at(50, 40), red);
    EXPECT_EQ(at(50, 35), black);
    EXPECT_EQ(at(25, 50), black);
}

// XOR with the same colour twice cancels, so drawing the band twice must give back the saved
// image, wide strokes included. Pixel (60, 12) lies only inside the filled box and right of the
// drawn half, so it shows the XOR colour itself. Pixel (40, 12) lies on the drawn half and shows
// the two colours XORed.
TEST_F(CanvasTest, XorDrawnTwiceRestoresTheImage)
{
    canvas.filled_box(0, 0, 49, 99, rgb(200, 100, 50));
    canvas.line(0, 0, 99, 99, green);
    const QImage before = canvas.image();

    canvas.set_draw_mode(DrawMode::xor_pen);
    canvas.set_draw_width(4);
    const auto band = [&] {
        canvas.filled_box(30, 10, 70, 90, rgb(0, 0, 34));
        canvas.box(20, 20, 80, 80, rgb(20, 20, 100));
        canvas.line(5, 95, 95, 5, red);
    };
    band();
    EXPECT_NE(canvas.image(), before);
    EXPECT_EQ(at(60, 12), rgb(0, 0, 34));                      // on black
    EXPECT_EQ(at(40, 12), rgb(200, 100, 50) ^ rgb(0, 0, 34));  // on the drawing
    band();
    EXPECT_EQ(canvas.image(), before);
}

// Fifteen twips per pixel makes a 100-pixel side 1500 twips. The line from 150 to 750 at y 300 is
// pixels 10 to 50 on row 20. Switching back to pixels restores a width of 100.
TEST_F(CanvasTest, TwipsScaleHasFifteenTwipsPerPixel)
{
    canvas.set_scale_mode(ScaleMode::twips);
    EXPECT_DOUBLE_EQ(canvas.scale_width(), 1500);
    EXPECT_DOUBLE_EQ(canvas.scale_height(), 1500);
    canvas.line(150, 300, 750, 300, red);
    EXPECT_EQ(at(30, 20), red);

    canvas.set_scale_mode(ScaleMode::pixels);
    EXPECT_DOUBLE_EQ(canvas.scale_width(), 100);
    canvas.line(30, 70, 60, 70, green);
    EXPECT_EQ(at(45, 70), green);
}

// Widths come back in the current scale's units: the same string measures the same each time, and
// in twips it measures exactly 15 times its pixel width. The user scale used last is 1:1 with
// pixels, so the height must match the pixel height even though its scale height is negative.
TEST_F(CanvasTest, TextWidthIsPositiveStableAndFollowsTheScale)
{
    canvas.set_font_name("Arial");
    canvas.set_font_size(8);
    const double pixels = canvas.text_width("-1234.00");
    EXPECT_GT(pixels, 10);
    EXPECT_EQ(canvas.text_width("-1234.00"), pixels);
    EXPECT_GT(canvas.text_width("-1234.000"), pixels);

    const double regular = canvas.text_width("Fastest Lap");
    canvas.set_font_bold(true);
    EXPECT_GT(canvas.text_width("Fastest Lap"), regular);
    canvas.set_font_bold(false);

    const double height = canvas.text_height("X");
    canvas.set_scale_mode(ScaleMode::twips);
    EXPECT_DOUBLE_EQ(canvas.text_width("-1234.00"), 15 * pixels);
    canvas.set_scale(0, 100, 100, 0);
    EXPECT_DOUBLE_EQ(canvas.text_height("X"), height);  // positive although y grows upwards
}

// Position (40, 80) under the upward scale is pixel (40, 20). Every red pixel must fall within one
// text width and height of it, with one pixel of slack for the truncation. Afterwards x returns to
// 0 and y drops by one text height, which means subtracting because y grows upwards.
TEST_F(CanvasTest, PrintDrawsAtTheCurrentPositionAndMovesToTheNextLine)
{
    canvas.set_scale(0, 100, 100, 0);
    canvas.set_fore_colour(red);
    canvas.set_font_size(12);
    canvas.set_current_position(40, 80);
    canvas.print("WWW");

    EXPECT_GT(count(red), 20);
    const int right = 40 + static_cast<int>(canvas.text_width("WWW")) + 1;
    const int bottom = 20 + static_cast<int>(canvas.text_height("WWW")) + 1;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (at(x, y) == red) {
                ASSERT_TRUE(x >= 40 && x <= right && y >= 20 && y <= bottom) << x << "," << y;
            }
        }
    }
    EXPECT_DOUBLE_EQ(canvas.current_x(), 0);
    EXPECT_DOUBLE_EQ(canvas.current_y(), 80 - canvas.text_height("WWW"));
}

TEST_F(CanvasTest, FontSettingsAreKept)
{
    canvas.set_font_name("Times New Roman");
    canvas.set_font_size(18);
    canvas.set_font_bold(true);
    canvas.set_font_italic(true);
    EXPECT_EQ(canvas.font_name(), "Times New Roman");
    EXPECT_DOUBLE_EQ(canvas.font_size(), 18);
    EXPECT_TRUE(canvas.font_bold());
    EXPECT_TRUE(canvas.font_italic());
}

// A 10-unit scale on 100 pixels makes each unit 10 pixels, so the box covers pixels 0 to 10 both
// ways. After the resize the user scale still spans 10 units and stretches to 200 x 50, so (10, 0)
// lands on (200, 50). The twips scale is recomputed instead: 120 * 15 = 1800.
TEST_F(CanvasTest, ResizeKeepsTheDrawingAndTheUserScale)
{
    canvas.set_scale(0, 10, 10, 0);
    canvas.filled_box(0, 10, 1, 9, red);  // the top-left 11 x 11 pixels
    canvas.resize(200, 50);

    EXPECT_EQ(canvas.image().size(), QSize(200, 50));
    EXPECT_EQ(at(5, 5), red);
    EXPECT_EQ(at(150, 40), black);
    EXPECT_DOUBLE_EQ(canvas.scale_width(), 10);
    EXPECT_EQ(canvas.to_pixels(10, 0), QPointF(200, 50));

    canvas.set_scale_mode(ScaleMode::twips);
    canvas.resize(120, 60);
    EXPECT_DOUBLE_EQ(canvas.scale_width(), 1800);
}

TEST_F(CanvasTest, ClearFillsWithTheBackColour)
{
    canvas.line(0, 0, 99, 99, red);
    canvas.set_back_colour(green);
    canvas.clear();
    EXPECT_EQ(count(green), 100 * 100);
}

// The scale gives 10 units per pixel across and y growing upwards over 100 pixels. A press at
// pixel (25, 75) is therefore reported as x 250, y 25, and the release at pixel 50 as x 500. Each
// signal carries the button, x and y in that order.
TEST_F(CanvasTest, MouseEventsArriveInTheCurrentScale)
{
    canvas.set_scale(0, 100, 1000, 0);
    canvas.show();
    QSignalSpy pressed(&canvas, &Canvas::mouse_pressed);
    QSignalSpy released(&canvas, &Canvas::mouse_released);
    QTest::mousePress(&canvas, Qt::RightButton, {}, QPoint(25, 75));
    QTest::mouseRelease(&canvas, Qt::RightButton, {}, QPoint(50, 50));

    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].toInt(), mouse_right);
    EXPECT_DOUBLE_EQ(pressed[0][1].toDouble(), 250);
    EXPECT_DOUBLE_EQ(pressed[0][2].toDouble(), 25);
    ASSERT_EQ(released.count(), 1);
    EXPECT_DOUBLE_EQ(released[0][1].toDouble(), 500);
}

}  // namespace
}  // namespace lapscope
