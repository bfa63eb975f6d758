#include "lapscope/laps/upload_status_line.h"

#include <QLabel>

#include "lapscope/data/host/pump.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

void UploadStatusLine::set_upload_status(const std::string& text)
{
    label_.setText(to_qstring(text));
    // Painted now: the pump is throttled, and the steps may follow each other faster.
    label_.repaint();
    pump_.pump_messages();
}

void UploadStatusLine::set_colour(Colour colour)
{
    label_.setStyleSheet(QString("color: %1;").arg(to_qcolor(colour).name()));
}

void UploadStatusLine::show()
{
    label_.show();
}

}  // namespace lapscope
