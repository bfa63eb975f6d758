/*
 * Builds the world ranking login dialog from a DialogHandover, laid out in twips on the frame that
 * add_dialog_frame makes. The constructor fills the message, user name and password from the
 * hand-over and sets its result to false, and answer is the only method that changes it. YES first
 * checks both fields with outside_cp1252. On a refusal it turns the message red and returns
 * without closing; otherwise it writes the converted fields back and closes.
 */
#include "lapscope/laps/login_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "lapscope/data/text/translator.h"
#include "lapscope/laps/dialog_frame.h"
#include "lapscope/laps/dialog_handover.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

// All sizes and places below are in twips and go through dialog_rect.
constexpr int width_twips = 7545;
constexpr int height_twips = 6225;
constexpr int label_left = 360;
constexpr int label_width = 2400;
constexpr int field_left = 2880;
constexpr int field_width = 4200;
constexpr int row_height = 360;
constexpr int email_top = 3000;
constexpr int password_top = 3720;
constexpr int button_top = 5040;

// Dictionary keys: they pass through the translator only when a refusal is shown.
constexpr char refused_name_text[] = "These letters of the user name cannot be sent to the world ranking:";
// The password's letters are never shown: anyone beside the screen could read them.
constexpr char refused_password_text[] = "The password holds letters that cannot be sent to the world ranking.";

QLabel* make_label(QWidget* parent, const char* name, QRect place, Qt::Alignment alignment, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(alignment);
    // Plain text, so a hand-over text or translation holding markup is shown as typed.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, dialog_text_colour);
    label->setPalette(palette);
    return label;
}

QLineEdit* make_field(QWidget* parent, const char* name, int top, const std::string& text)
{
    auto* field = new QLineEdit(to_qstring(text), parent);
    field->setObjectName(name);
    field->setGeometry(dialog_rect(field_left, top, field_width, row_height));
    return field;
}

}  // namespace

LoginWindow::LoginWindow(DialogHandover& handover, Translator& translator)
    : handover_(handover)
    , translator_(translator)
{
    setObjectName("frmPasswordBox");
    setModal(true);
    add_dialog_frame(*this, width_twips, height_twips);

    // The result is false from the start, so closing any way other than YES answers false.
    handover_.result = false;
    // The message spans the width less 360 twips on each side and ends at 360 + (3000 - 600) =
    // 2760 twips, 240 above the user name row.
    message_ = make_label(this, "LBL_message", dialog_rect(360, 360, width_twips - 720, email_top - 600),
                          Qt::AlignCenter, to_qstring(handover_.text));
    message_->setWordWrap(true);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    make_label(this, "LBL_Email", dialog_rect(label_left, email_top, label_width, row_height), right,
               to_qstring(translator.translate("WR Username")));
    make_label(this, "LBL_Password", dialog_rect(label_left, password_top, label_width, row_height), right,
               to_qstring(translator.translate("Password")));
    email_ = make_field(this, "email_text", email_top, handover_.user_name);
    password_ = make_field(this, "password_text", password_top, handover_.password);
    password_->setEchoMode(QLineEdit::Password);
    password_->setStyleSheet("lineedit-password-character: 42;");  // every character as "*"

    // centre is 7545 / 2 = 3772 in integer twips, so NO starts at 3172 and YES at 3877.
    const int centre = width_twips / 2;
    auto* no = make_answer_button(this, false, centre - 600, button_top);
    auto* yes = make_answer_button(this, true, centre + 105, button_top);
    connect(no, &QAbstractButton::clicked, this, [this] { answer(false); });
    connect(yes, &QAbstractButton::clicked, this, [this] { answer(true); });
}

void LoginWindow::answer(bool yes)
{
    if (yes) {
        // What the code page cannot hold would change on the way: the user would register
        // with another name or password than the one typed.
        QStringList refusals;
        // outside_cp1252 returns the letters the code page cannot hold; for the name they are
        // listed, joined by spaces.
        if (const QStringList misfits = outside_cp1252(email_->text()); !misfits.isEmpty())
            refusals << to_qstring(translator_.translate(refused_name_text)) + "\n" + misfits.join(' ');
        if (!outside_cp1252(password_->text()).isEmpty())
            refusals << to_qstring(translator_.translate(refused_password_text));
        // With any refusal the dialog stays open and the hand-over keeps its earlier name and
        // password.
        if (!refusals.isEmpty()) {
            message_->setText(refusals.join('\n'));
            message_->setStyleSheet("color: #FF0000;");
            return;
        }
        // Only after both checks pass are the fields converted and written back.
        handover_.user_name = to_cp1252(email_->text());
        handover_.password = to_cp1252(password_->text());
    }
    handover_.result = yes;
    done(yes ? Accepted : Rejected);
}

}  // namespace lapscope
