/*
 * Builds the program's message box from a DialogHandover: a bold, centred, word-wrapped plain-text
 * label with a NO and a YES button. look_of picks from the hand-over's type which buttons are
 * visible and the text colour. The result is set to false before the dialog is shown, and answer
 * writes the pressed button's answer and closes.
 */
#include "lapscope/laps/message_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <optional>

#include "lapscope/laps/dialog_frame.h"
#include "lapscope/laps/dialog_handover.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

constexpr int width_twips = 8355;
constexpr int height_twips = 3735;
constexpr int button_top = 2880;

struct KindLook {
    bool yes;
    bool no;
    std::optional<QColor> colour;  // empty: the label's own
};

// Kinds are compared exactly: "q" is not a question.
KindLook look_of(const std::string& kind)
{
    if (kind == "I")
        return {true, false, QColor(0, 255, 0)};
    if (kind == "Q")
        return {true, true, QColor(255, 125, 0)};
    if (kind == "E")
        return {false, true, QColor(255, 0, 0)};
    // Any other kind, an empty one included, shows only YES and no colour of its own.
    return {true, false, std::nullopt};
}

}  // namespace

MessageWindow::MessageWindow(DialogHandover& handover) : handover_(handover)
{
    setObjectName("frmMsgBox");
    setModal(true);
    add_dialog_frame(*this, width_twips, height_twips);

    auto* message = new QLabel(this);
    message->setObjectName("LBL_message");
    message->setGeometry(dialog_rect(360, 360, width_twips - 720, button_top - 480));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);

    // centre is 8355 / 2 = 4177 in integer twips: NO starts at 3577 and YES at 4282; a hidden
    // button keeps its place.
    const int centre = width_twips / 2;
    auto* no = make_answer_button(this, false, centre - 600, button_top);
    auto* yes = make_answer_button(this, true, centre + 105, button_top);
    connect(no, &QAbstractButton::clicked, this, [this] { answer(false); });
    connect(yes, &QAbstractButton::clicked, this, [this] { answer(true); });

    handover_.result = false;
    const KindLook look = look_of(handover_.type);
    no->setVisible(look.no);
    yes->setVisible(look.yes);
    QPalette palette = message->palette();
    // A kind without a colour falls back to dialog_text_colour.
    palette.setColor(QPalette::WindowText, look.colour.value_or(dialog_text_colour));
    message->setPalette(palette);
    message->setText(to_qstring(handover_.text));
}

void MessageWindow::answer(bool yes)
{
    handover_.result = yes;
    done(yes ? Accepted : Rejected);
}

}  // namespace lapscope
