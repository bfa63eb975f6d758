#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <span>
#include <string>
#include <vector>

#include "lapscope/data/host/draw_surface.h"
#include "lapscope/platform/point_stamps.h"

class QBrush;
class QColor;
class QPainter;

namespace lapscope {

// How the canvas' coordinates map onto its pixels.
enum class ScaleMode {
    user,    // the two corners given to set_scale
    twips,   // origin top left, y downwards, 15 twips per pixel
    pixels,  // origin top left, y downwards, one unit per pixel
};

constexpr int twips_per_pixel = 15;

// Mouse buttons as a picture box reports them: left 1, right 2, middle 4 (or'ed on a move).
enum MouseButton : int { mouse_left = 1, mouse_right = 2, mouse_middle = 4 };

// The one conversion from the 24-bit colour form (red in the low byte) to Qt's.
QColor to_qcolor(Colour colour);
Colour from_qcolor(const QColor& colour);

// A picture box: a widget that owns a persistent image. Everything drawn goes into the image,
// which paintEvent shows; a resize keeps what was drawn at the top left and fills new room
// with the back colour. Coordinates are in the current scale; widths are in pixels.
class Canvas : public QWidget, public DrawSurface {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    // The persistent image, for tests and for copying.
    const QImage& image() const { return picture(); }

    // --- coordinates -------------------------------------------------------------------
    void set_scale(double left, double top, double right, double bottom) override;
    // Twips or pixel mode follow the widget's size; user mode keeps its corners on a resize
    // (switching to it without set_scale keeps the present ones).
    void set_scale_mode(ScaleMode mode);
    ScaleMode scale_mode() const { return mode_; }
    double scale_left() const override;
    double scale_top() const override;
    double scale_width() const override;
    double scale_height() const override;
    // Conversions between the current scale and the widget's pixels (mouse positions).
    QPointF to_pixels(double x, double y) const;
    QPointF from_pixels(QPointF pixel) const;
    // A horizontal extent in the current scale, as a number of pixels.
    double width_in_pixels(double extent) const override;

    // --- drawing -----------------------------------------------------------------------
    void clear() override;  // fills with the back colour; the current position goes to (0, 0)
    void line(double x1, double y1, double x2, double y2, Colour colour) override;
    void box(double x1, double y1, double x2, double y2, Colour colour) override;
    void filled_box(double x1, double y1, double x2, double y2, Colour colour) override;
    void ellipse(double cx, double cy, double radius, Colour colour, double aspect = 1.0) override;
    void pset(double x, double y, Colour colour);
    // Many lines or circles with one painter, as TracePainter draws them: the lines join
    // `points` one after the other; the circles (as ellipse draws them, aspect 1) have their
    // centres at `centres`. Points are in the current scale.
    void polyline(std::span<const QPointF> points, Colour colour);
    void circles(std::span<const QPointF> centres, double radius, Colour colour);

    // Whether polylines and traces are thinned to what each pixel column shows (the default);
    // without it every segment is drawn, at a cost that follows the points.
    void set_thins_traces(bool thin) { thins_traces_ = thin; }
    bool thins_traces() const { return thins_traces_; }

    // --- pen, fill and colours ---------------------------------------------------------
    void set_draw_width(int pixels) override;
    int draw_width() const override { return draw_width_; }
    void set_draw_mode(DrawMode mode) override;
    DrawMode draw_mode() const { return draw_mode_; }
    void set_fore_colour(Colour colour) override;
    Colour fore_colour() const { return fore_colour_; }
    void set_back_colour(Colour colour);  // takes effect at the next clear
    Colour back_colour() const { return back_colour_; }
    void set_fill_colour(Colour colour) override;
    Colour fill_colour() const { return fill_colour_; }
    void set_fill_style(FillStyle style) override;
    FillStyle fill_style() const { return fill_style_; }

    // --- text --------------------------------------------------------------------------
    void set_font_name(const std::string& face);
    std::string font_name() const;
    void set_font_size(double points) override;
    double font_size() const override;
    void set_font_bold(bool bold);
    bool font_bold() const;
    void set_font_italic(bool italic);
    bool font_italic() const;

    // The top left of the next text; print moves it to the start of the next line.
    void set_current_position(double x, double y) override;
    double current_x() const { return current_x_; }
    double current_y() const { return current_y_; }
    // Texts are Windows-1252 bytes, drawn in the fore colour whatever the draw mode.
    void print(const std::string& text) override;
    // Extents in the current scale, never negative, also when y grows upwards.
    double text_width(const std::string& text) const override;
    double text_height(const std::string& text) const override;

signals:
    // Positions in the current scale; buttons as MouseButton values.
    void mouse_pressed(int button, double x, double y);
    void mouse_moved(int buttons, double x, double y);
    void mouse_released(int button, double x, double y);
    void clicked();
    // Qt key code of a released key.
    void key_released(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class TracePainter;

    // The image at the widget's present size: a hidden widget gets no resize events, and
    // picture boxes are drawn on while hidden.
    const QImage& picture() const;
    QImage& picture();
    double units_per_pixel() const;
    // Width of the text and height of a line, in pixels.
    QSizeF text_pixels(const std::string& text) const;
    // A painter on the image with the pen of `colour`, the draw width and the draw mode.
    void begin(QPainter& painter, Colour colour) const;
    // The brush of closed shapes: the fill colour when the fill style is solid, else none.
    QBrush fill_brush() const;
    // After drawing: the current position goes to (x, y) and the widget shows the picture again.
    void end_drawing_at(double x, double y);
    QRectF pixel_rect(double x1, double y1, double x2, double y2) const;

    mutable QImage image_;
    // A trace painter's points and segments in pixels, reused trace by trace, and its stamps.
    std::vector<QPointF> trace_line_;
    std::vector<QPointF> trace_dots_;
    PointStamps stamps_;
    QFont font_;
    ScaleMode mode_ = ScaleMode::pixels;
    double left_ = 0;
    double top_ = 0;
    double width_ = 1;
    double height_ = 1;
    double current_x_ = 0;
    double current_y_ = 0;
    int draw_width_ = 1;
    bool thins_traces_ = true;
    DrawMode draw_mode_ = DrawMode::copy;
    FillStyle fill_style_ = FillStyle::transparent;
    Colour fore_colour_ = 0;
    Colour back_colour_ = rgb(255, 255, 255);
    Colour fill_colour_ = 0;
};

}  // namespace lapscope
