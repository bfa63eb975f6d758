#include "lapscope/platform/trace_painter.h"

#include <QPen>
#include <algorithm>
#include <cstddef>

#include "lapscope/platform/canvas.h"
#include "lapscope/platform/point_stamps.h"

namespace lapscope {

TracePainter::TracePainter(Canvas& canvas, double dot_radius)
    : canvas_(canvas)
    , painter_(&canvas.picture())
    , left_(canvas.scale_left())
    , top_(canvas.scale_top())
    , x_pixels_(canvas.picture().width() / canvas.scale_width())
    , y_pixels_(canvas.picture().height() / canvas.scale_height())
    , dot_radius_(canvas.width_in_pixels(dot_radius))
    , pen_width_(canvas.draw_width())
    , snap_(canvas.draw_mode() == DrawMode::copy)
    , thin_(snap_ && canvas.thins_traces())
    , line_(canvas.trace_line_)
    , dots_(canvas.trace_dots_)
    , segments_(canvas.trace_segments_)
    , thinning_(line_)
    // Round joins and caps cost the stroker ten times as much as flat segments with a round
    // dot of the pen stamped on every point, which look the same.
    , pen_(Qt::black, pen_width_, Qt::SolidLine, pen_width_ <= 1 ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin)
{
    line_.clear();
    dots_.clear();
    if (canvas.draw_mode() == DrawMode::xor_pen)
        painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

TracePainter::~TracePainter()
{
    draw_pending();
    painter_.end();
    canvas_.end_drawing_at(last_point_.x(), last_point_.y());
}

void TracePainter::move_to(QPointF point)
{
    draw_line();
    last_point_ = point;
}

void TracePainter::start_line(Colour colour)
{
    use(colour);
    // The line starts where the last one stopped, in whatever colour that was.
    add_to_line(last_point_);
    line_started_ = true;
}

void TracePainter::dot(QPointF centre, Colour colour)
{
    use(colour);
    const QPointF pixel = to_pixels(centre);
    if (dots_.empty() || PointStamp::place(dots_.back()) != PointStamp::place(pixel))
        dots_.push_back(pixel);
    last_point_ = centre;
}

void TracePainter::use(Colour colour)
{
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
    // On whole pixels many points repeat the one before; a segment of no length would cost the
    // line its round end.
    if (snap_)
        line_.erase(std::unique(line_.begin(), line_.end()), line_.end());
    if (!line_.empty()) {
        pen_.setColor(to_qcolor(colour_));
        painter_.setPen(pen_);
        if (pen_width_ <= 1) {
            if (line_.size() >= 2)
                painter_.drawPolyline(line_.data(), static_cast<int>(line_.size()));
            // Qt's one-pixel lines leave out their last pixel after some short steps; a round
            // end has it, and a line within one pixel is that pixel.
            painter_.drawPoint(line_.back());
        } else {
            segments_.clear();
            for (std::size_t i = 1; i < line_.size(); ++i)
                segments_.emplace_back(line_[i - 1], line_[i]);
            painter_.drawLines(segments_.data(), static_cast<int>(segments_.size()));
            const PointStamp& round_end = canvas_.stamps_.stamp(colour_, pen_width_, 0, false, 0);
            for (const QPointF& point : line_)
                round_end.stamp(painter_, point);
        }
    }
    line_.clear();
    line_started_ = false;
}

void TracePainter::draw_dots()
{
    if (dots_.empty())
        return;
    const PointStamp& circle = canvas_.stamps_.stamp(colour_, pen_width_, dot_radius_,
                                                     canvas_.fill_style() == FillStyle::solid, canvas_.fill_colour());
    for (const QPointF& centre : dots_)
        circle.stamp(painter_, centre);
    dots_.clear();
}

} // namespace lapscope
