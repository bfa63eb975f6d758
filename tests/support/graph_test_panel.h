#pragma once

// One graph panel to draw on in tests: a Canvas of a fixed pixel size, a graph table with
// graph 0, the zoom window and the scratch buffers, with pixel look-ups in value coordinates.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <string>

#include "lapscope/analysis/graph_frame.h"
#include "lapscope/analysis/graph_panel.h"
#include "lapscope/analysis/graph_table.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/platform/canvas.h"
#include "support/temp_folder.h"

namespace lapscope {

struct GraphTestPanel {
    TempFolder folder;
    Translator translator{folder.path()};
    DebugLog log{folder.path()};
    TelemetryStore store;
    Canvas canvas;
    GraphTable table;
    ZoomWindow zoom;
    GraphScratch scratch;
    double display_in_mph = 1;

    explicit GraphTestPanel(int width = 600, int height = 300)
    {
        canvas.resize(width, height);
        table.graph_count = 1;
    }

    // Graph 0 over x 0..x_max of `x_channel` and y 0..y_max of `y_channel`.
    void set_graph(const std::string& x_channel, const std::string& y_channel, double x_min, double x_max, double y_min,
                   double y_max, const std::string& options = "")
    {
        table.graph_x_channel[0] = x_channel;
        table.graph_y_channel[0] = y_channel;
        table.graph_x_min[0] = x_min;
        table.graph_x_max[0] = x_max;
        table.graph_y_min[0] = y_min;
        table.graph_y_max[0] = y_max;
        table.graph_options[0] = " " + options + " ";
    }

    void draw_frame() { draw_graph_frame(canvas, table, 0, zoom, display_in_mph); }

    GraphPanel panel()
    {
        return {canvas, 0, table, scratch, store, translator, log, folder.path(), display_in_mph, FontSizes{}};
    }

    // The pixel that the value point (x, y) falls on.
    QPoint pixel_of(double x, double y) const
    {
        const QPointF at = canvas.to_pixels(x, y);
        return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
    }
    Colour colour_at(QPoint pixel) const { return from_qcolor(canvas.image().pixelColor(pixel)); }
    Colour colour_at(double x, double y) const { return colour_at(pixel_of(x, y)); }

    // Whether `colour` is within `radius` pixels of the value point (x, y).
    bool colour_near(double x, double y, Colour colour, int radius = 1) const
    {
        const QPoint centre = pixel_of(x, y);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint p = centre + QPoint(dx, dy);
                if (canvas.image().rect().contains(p) && colour_at(p) == colour)
                    return true;
            }
        return false;
    }

    // Most pixels of `colour` in one pixel column next to value x (within a pixel), or in one
    // row next to value y: a line drawn there shows as a long run.
    int count_in_column(double x, Colour colour) const
    {
        const QImage& image = canvas.image();
        int best = 0;
        for (int column = pixel_of(x, 0).x() - 1; column <= pixel_of(x, 0).x() + 1; ++column) {
            int count = 0;
            for (int row = 0; row < image.height() && image.rect().contains(column, 0); ++row)
                count += colour_at(QPoint(column, row)) == colour;
            best = std::max(best, count);
        }
        return best;
    }
    int count_in_row(double y, Colour colour) const
    {
        const QImage& image = canvas.image();
        int best = 0;
        for (int row = pixel_of(0, y).y() - 1; row <= pixel_of(0, y).y() + 1; ++row) {
            int count = 0;
            for (int column = 0; column < image.width() && image.rect().contains(0, row); ++column)
                count += colour_at(QPoint(column, row)) == colour;
            best = std::max(best, count);
        }
        return best;
    }

    // Pixels in `rect` bright enough to be text (grid colours and the zoom box are darker).
    int text_pixels(const QRect& rect) const
    {
        int count = 0;
        for (int row = rect.top(); row <= rect.bottom(); ++row)
            for (int column = rect.left(); column <= rect.right(); ++column)
                if (canvas.image().rect().contains(column, row) && canvas.image().pixelColor(column, row).red() >= 60)
                    ++count;
        return count;
    }
};

}  // namespace lapscope
