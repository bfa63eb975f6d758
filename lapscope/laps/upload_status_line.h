#pragma once

#include <string>

#include "lapscope/data/host/draw_surface.h"

class QLabel;

namespace lapscope {

class Pump;

// The lap information window's status line LBL_Upload_Status as the ranking submission drives
// it: every text is painted as it is set, and the window's messages are pumped after it.
class UploadStatusLine {
public:
    UploadStatusLine(QLabel& label, Pump& pump) : label_(label), pump_(pump) {}

    void set_upload_status(const std::string& text);
    void set_colour(Colour colour);
    void show();

private:
    QLabel& label_;
    Pump& pump_;
};

}  // namespace lapscope
