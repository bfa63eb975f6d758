#pragma once

// Pieces the program's own dialogs share: the frame shapes, the YES and NO picture buttons
// and placement in twips.

#include <QColor>
#include <QRect>

class QAbstractButton;
class QDialog;
class QWidget;

namespace lapscope {

// The dialogs' text colour where nothing sets another; also their inner border.
inline const QColor dialog_text_colour{192, 192, 0};

// A control's place given in twips, as pixels.
QRect dialog_rect(int left, int top, int width, int height);

// Sets the dialog's client size and lays the frame shapes `BackgroundBox` (the whole client
// area) and `Shape1` (an inner border) under everything else.
void add_dialog_frame(QDialog& dialog, int width_twips, int height_twips);

// `BTN_YES` or `BTN_NO`: a 495 x 495 twip picture button, a tick or a cross.
QAbstractButton* make_answer_button(QWidget* parent, bool yes, int left_twips, int top_twips);

}  // namespace lapscope
