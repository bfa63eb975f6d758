/*
 * Builds the fixed-size about dialog from twip rectangles turned into pixels by pixel_rect: a dark
 * background frame, an inset border frame, a centred title, a version label, wrapped credit text
 * and a picture button that closes it. program_version takes its numbers from the build's version
 * macros, and version_text turns them into the label's text. Every widget is created with the
 * dialog as its parent, so Qt deletes them along with it. Later siblings stack above earlier ones,
 * so the two frames are created first and stay behind the labels.
 */
#include "lapscope/analysis/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "lapscope/analysis/twip_geometry.h"
#include "lapscope/platform/button_pictures.h"
#include "lapscope/platform/canvas.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

const char* const credit_lines = "Telemetry analysis for the Quillet 2002 simulator, Vantor edition.\r\n"
                                 "Built with C++ and Qt; fonts by the Liberation project.";

// The label belongs to `parent` and sits at `rect` turned into pixels. Its colour goes through a
// style sheet whose transparent background lets the dark frame behind it show through.
QLabel* make_label(QWidget* parent, const char* name, const TwipRect& rect, QFont font, Colour colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(pixel_rect(rect));
    label->setFont(font);
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(to_qcolor(colour).name()));
    return label;
}

QFont times_font(double points, bool bold, bool italic)
{
    QFont font("Times New Roman");
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

ProgramVersion program_version()
{
    return {LAPSCOPE_VERSION_MAJOR, LAPSCOPE_VERSION_MINOR, LAPSCOPE_VERSION_REVISION};
}

// For example, {1, 2, 3} gives "v1.2.3".
std::string version_text(const ProgramVersion& version)
{
    return "v" + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.revision);
}

AboutBox::AboutBox(const std::string& application_title, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle(to_qstring(application_title));
    // The window is 7785 x 3555 twips. A fixed size keeps the twip-placed children where they were
    // laid out.
    const TwipRect window{0, 0, 7785, 3555};
    setFixedSize(pixel_rect(window).size());

    auto* background = new QFrame(this);
    background->setObjectName("BackgroundBox");
    background->setGeometry(rect());
    background->setStyleSheet("background: rgb(34, 34, 68);");
    auto* frame = new QFrame(this);
    frame->setObjectName("Shape2");
    // Inset 4 pixels on each side of the background, so the 1-pixel border runs just inside the
    // dialog's edge.
    frame->setGeometry(rect().adjusted(4, 4, -4, -4));
    frame->setStyleSheet("border: 1px solid rgb(85, 102, 119);");

    auto* title = make_label(this, "title", {0, 480, window.width, 600}, times_font(18, true, true),
                             rgb(128, 128, 255));
    title->setAlignment(Qt::AlignCenter);
    title->setText(to_qstring(application_title));

    // The created width is too narrow for the text in this font, so the label grows about
    // its centre.
    auto* version = make_label(this, "lblVersion", {3435, 1380, 765, 285}, times_font(12, false, true),
                               rgb(128, 128, 128));
    version->setAlignment(Qt::AlignCenter);
    version->setText(to_qstring(version_text(program_version())));
    // For example, a label 51 pixels wide whose text needs 60 widens by (60 - 51 + 1) / 2 = 5
    // pixels on each side, to 61. The + 1 rounds an odd shortfall up, and the centre stays put.
    const int needed = version->sizeHint().width();
    if (needed > version->width())
        version->setGeometry(version->geometry().adjusted(-(needed - version->width() + 1) / 2, 0,
                                                          (needed - version->width() + 1) / 2, 0));

    auto* credits = make_label(this, "lblCredits", {1020, 1980, 5805, 855}, times_font(9.75, false, false),
                               rgb(128, 128, 255));
    credits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    credits->setWordWrap(true);
    credits->setText(to_qstring(credit_lines));

    auto* exit = new QToolButton(this);
    exit->setObjectName("BTN_Exit");
    exit->setGeometry(pixel_rect({7440, 60, 315, 315}));
    // The picture is sized from the button's width. The icon is 4 pixels smaller than the button,
    // which leaves a 2-pixel margin round it.
    exit->setIcon(button_picture(ButtonPicture::exit, exit->width()));
    exit->setIconSize(exit->size() - QSize(4, 4));
    exit->setStyleSheet(picture_button_style());
    // A click accepts the dialog, which closes it.
    connect(exit, &QToolButton::clicked, this, &QDialog::accept);
}

}  // namespace lapscope
