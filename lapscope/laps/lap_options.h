#pragma once

#include <QWidget>

#include "lapscope/data/draw_surface.h"

class QFrame;

namespace lapscope {

// The lap pop-up `LapOptions`: the small window the timing window shows beside a lap cell,
// framed in the lap's trace colour. Its buttons come with the pop-up's own work.
class LapOptions : public QWidget {
public:
    explicit LapOptions(QWidget* owner = nullptr);

    // Colour of the frame `BackgroundBox`.
    void set_background_colour(Colour colour);
    Colour background_colour() const { return background_colour_; }

private:
    QFrame* background_box_ = nullptr;
    Colour background_colour_ = 0;
};

} // namespace lapscope
