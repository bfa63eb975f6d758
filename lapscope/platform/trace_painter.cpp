/*
 * Collects a trace's points and dots in the canvas' buffers, in pixels, and draws them only when
 * the colour changes, a line ends, or the painter is destroyed. Snapped lines go straight into the
 * picture's pixels once repeated points are removed. Other lines and all dots use a QPainter that
 * is begun on first use and set to XOR composition in xor_pen mode. Dots are stamped with a circle
 * taken from the canvas' stamp cache.
 */
#include "lapscope/platform/trace_painter.h"

#include <QPen>
#include <algorithm>

#include "lapscope/platform/canvas.h"
#include "lapscope/platform/point_stamps.h"

namespace lapscope {

TracePainter::TracePainter(Canvas& canvas, double dot_radius)
    : canvas_(canvas)
    , pixels_(canvas.picture())
    , left_(canvas.scale_left())
    , top_(canvas.scale_top())
    , x_pixels_(canvas.picture().width() / canvas.scale_width())
    , y_pixels_(canvas.picture().height() / canvas.scale_height())
    , top_pixels_(top_ * y_pixels_)
    , dot_radius_(canvas.width_in_pixels(dot_radius))
    , pen_width_(canvas.draw_width())
    , snap_(canvas.draw_mode() == DrawMode::copy)
    , thin_(snap_ && canvas.thins_traces())
    , line_(canvas.trace_line_)
    , dots_(canvas.trace_dots_)
    , thinning_(line_)
{
    // These buffers are the canvas' and may still hold the previous trace's points.
    line_.clear();
    dots_.clear();
}

TracePainter::~TracePainter()
{
    // Flushed while painter_ can still be used, since dots and XOR lines need it.
    draw_pending();
    if (painter_.isActive())
        painter_.end();
    canvas_.end_drawing_at(last_point_.x(), last_point_.y());
}

QPainter& TracePainter::painter()
{
    if (!painter_.isActive()) {
        painter_.begin(&canvas_.picture());
        if (canvas_.draw_mode() == DrawMode::xor_pen)
            painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    }
    return painter_;
}

void TracePainter::move_to(QPointF point)
{
    draw_line();
    last_point_ = point;
}

void TracePainter::polyline(std::span<const float> xs, std::span<const float> ys, Colour colour)
{
    const std::size_t count = std::min(xs.size(), ys.size());
    // Fewer than two points draw nothing and leave last_point_ unchanged.
    if (count < 2)
        return;
    move_to(QPointF(xs[0], ys[0]));
    for (std::size_t i = 1; i < count; ++i)
        line_to(QPointF(xs[i], ys[i]), colour);
}

void TracePainter::add_every_point(double x, double y)
{
    if (snap_)
        line_.emplace_back(whole_pixel(x), whole_pixel(y));
    else
        line_.emplace_back(x, y);
}

void TracePainter::start_line_to(QPointF point, Colour colour)
{
    // A line that never left its first pixel is only the pen's dot there, which the line starting
    // at that pixel covers: a shaded trace changes colour on almost every point, and most of its
    // segments are that short.
    if (thin_ && line_started_ && line_.empty() && thinning_.on_one_pixel())
        discard_line();
    use(colour);
    // The line starts where the last one stopped, in whatever colour that was.
    add_to_line(last_point_);
    line_started_ = true;
    add_to_line(point);
    last_point_ = point;
}

void TracePainter::discard_line()
{
    thinning_.discard();
    line_.clear();
    line_started_ = false;
}

void TracePainter::dot(QPointF centre, Colour colour)
{
    use(colour);
    const QPointF pixel = to_pixels(centre);
    // Only consecutive dots are compared; use() flushes dots_ on a colour change, so all of them
    // share colour_.
    if (dots_.empty() || PointStamp::place(dots_.back()) != PointStamp::place(pixel))
        dots_.push_back(pixel);
    last_point_ = centre;
}

void TracePainter::use(Colour colour)
{
    // has_colour_ makes the first colour take effect even when it equals colour_'s initial 0.
    if (has_colour_ && colour == colour_)
        return;
    draw_pending();
    colour_ = colour;
    has_colour_ = true;
}

void TracePainter::draw_pending()
{
    draw_line();
    draw_dots();
}

void TracePainter::draw_line()
{
    thinning_.close();
    if (!line_.empty()) {
        if (snap_) {
            // On whole pixels many points repeat the one before.
            line_.erase(std::unique(line_.begin(), line_.end(), same_pixel), line_.end());
            // This runs even for a single point, whereas the painter branch needs two.
            pixels_.polyline(line_, to_qcolor(colour_).rgb(), pen_width_);
        } else if (line_.size() >= 2) {
            painter().setPen(QPen(to_qcolor(colour_), pen_width_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter().drawPolyline(line_.data(), static_cast<int>(line_.size()));
        }
    }
    line_.clear();
    // With line_started_ cleared, the next line_to starts again from last_point_.
    line_started_ = false;
}

void TracePainter::draw_dots()
{
    if (dots_.empty())
        return;
    // The stamp is fetched once per flush, since every dot pending shares colour_.
    const PointStamp& circle = canvas_.stamps_.stamp(colour_, pen_width_, dot_radius_,
                                                     canvas_.fill_style() == FillStyle::solid, canvas_.fill_colour());
    for (const QPointF& centre : dots_)
        circle.stamp(painter(), centre);
    dots_.clear();
}

}  // namespace lapscope
