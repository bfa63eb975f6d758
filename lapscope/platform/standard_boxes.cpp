/*
 * Shows Qt message and password boxes. It translates the program's icon and button choices into
 * Qt's, and the clicked Qt button back into a MessageAnswer. When a message hook is set, it
 * answers instead of any message box; password_box has no hook. Texts pass through the
 * Windows-1252 conversions, and both boxes are widened so their title fits.
 */
#include "lapscope/platform/standard_boxes.h"

#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>

#include "lapscope/platform/text_codec.h"
#include "lapscope/platform/title_room.h"

namespace lapscope {

namespace {

QMessageBox::Icon box_icon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::critical:
        return QMessageBox::Critical;
    case MessageIcon::question:
        return QMessageBox::Question;
    case MessageIcon::exclamation:
        return QMessageBox::Warning;
    case MessageIcon::information:
        return QMessageBox::Information;
    case MessageIcon::none:
        break;
    }
    // MessageIcon::none, and any value outside the enumerators, shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons box_buttons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::ok_cancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::yes_no:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::ok:
        break;
    }
    return QMessageBox::Ok;
}

// Maps the button exec() returned. Any other result falls back to the negative answer of the
// button set, or ok for a single button.
MessageAnswer answer_of(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageAnswer::ok;
    case QMessageBox::Cancel:
        return MessageAnswer::cancel;
    case QMessageBox::Yes:
        return MessageAnswer::yes;
    case QMessageBox::No:
        return MessageAnswer::no;
    default:
        break;
    }
    // Closed without a choice.
    switch (buttons) {
    case MessageButtons::ok_cancel:
        return MessageAnswer::cancel;
    case MessageButtons::yes_no:
        return MessageAnswer::no;
    case MessageButtons::ok:
        break;
    }
    return MessageAnswer::ok;
}

}  // namespace

StandardBoxes::StandardBoxes(std::string title) : title_(std::move(title))
{
}

MessageAnswer StandardBoxes::message_box(const std::string& text, MessageIcon icon, MessageButtons buttons,
                                         QWidget* parent) const
{
    if (message_hook_)
        return message_hook_(text, icon, buttons);
    QMessageBox box(box_icon(icon), to_qstring(title_), to_qstring(text), box_buttons(buttons), parent);
    // Plain text keeps characters such as < in a message from being taken as rich text.
    box.setTextFormat(Qt::PlainText);
    make_room_for_title(box);
    // Escape picks the negative button of each set, matching the fallback answers in answer_of.
    box.setEscapeButton(buttons == MessageButtons::yes_no      ? QMessageBox::No
                        : buttons == MessageButtons::ok_cancel ? QMessageBox::Cancel
                                                               : QMessageBox::Ok);
    return answer_of(box.exec(), buttons);
}

std::string StandardBoxes::password_box(const std::string& prompt, const std::string& title, QWidget* parent) const
{
    QInputDialog box(parent);
    box.setWindowTitle(to_qstring(title));
    box.setLabelText(to_qstring(prompt));
    box.setTextEchoMode(QLineEdit::Password);
    // A box of one size: a window manager gives it no resize handle, and the title fits.
    box.adjustSize();  // lays the box out
    box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    make_room_for_title(box);
    // A cancelled box and an accepted empty text both return an empty string.
    return box.exec() == QDialog::Accepted ? to_cp1252(box.textValue()) : std::string();
}

}  // namespace lapscope
