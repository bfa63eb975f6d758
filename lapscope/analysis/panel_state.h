#pragma once

#include "lapscope/platform/canvas.h"

namespace lapscope {

// Puts a graph panel's coordinate system, font and drawing colour back as they were when it
// goes out of scope. Panels that draw in a coordinate system of their own use it, so that the
// panel is left in its frame's value coordinates, the ones mouse positions are read in.
class KeptPanelState {
public:
    explicit KeptPanelState(Canvas& canvas)
        : canvas_(canvas)
        , mode_(canvas.scale_mode())
        , left_(canvas.scale_left())
        , top_(canvas.scale_top())
        , width_(canvas.scale_width())
        , height_(canvas.scale_height())
        , font_size_(canvas.font_size())
        , bold_(canvas.font_bold())
        , italic_(canvas.font_italic())
        , fore_colour_(canvas.fore_colour())
    {
    }
    KeptPanelState(const KeptPanelState&) = delete;
    KeptPanelState& operator=(const KeptPanelState&) = delete;

    ~KeptPanelState()
    {
        if (mode_ == ScaleMode::user)
            canvas_.set_scale(left_, top_, left_ + width_, top_ + height_);
        else
            canvas_.set_scale_mode(mode_);
        canvas_.set_font_size(font_size_);
        canvas_.set_font_bold(bold_);
        canvas_.set_font_italic(italic_);
        canvas_.set_fore_colour(fore_colour_);
    }

private:
    Canvas& canvas_;
    ScaleMode mode_;
    double left_, top_, width_, height_;
    double font_size_;
    bool bold_, italic_;
    Colour fore_colour_;
};

}  // namespace lapscope
