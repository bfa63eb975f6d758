// The program's boxes under a window manager: each title shows whole in its title bar. The
// box's title bar is compared with that of a wide window of the same title, whose title the
// manager has room for: up to the end of the text the two look the same.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "desktop/desktop_support.h"
#include "lapscope/analysis/about_box.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/laps/dialog_boxes.h"
#include "lapscope/platform/standard_boxes.h"

namespace lapscope {
namespace {

constexpr int wait_ms = 10000;
constexpr int title_paint_ms = 300;  // for the manager to draw a new active frame

// The title bar of a framed top-level window, as the screen shows it.
QImage title_bar(const QWidget& window)
{
    const QRect frame = frame_rect(window);
    return screen_pixels(QRect(frame.topLeft(), QSize(frame.width(), window.geometry().top() - frame.top())));
}

bool framed(const QWidget& window)
{
    const QRect frame = frame_rect(window);
    return frame.isValid() && frame.top() < window.geometry().top();
}

// The title bar of a plain window titled `title`, far wider than `width`.
QImage roomy_title_bar(const QString& title, int width)
{
    QWidget roomy;
    roomy.setWindowTitle(title);
    roomy.resize(width + 800, 100);
    roomy.show();
    roomy.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return roomy.isActiveWindow() && framed(roomy); }, wait_ms));
    QTest::qWait(title_paint_ms);
    return title_bar(roomy);
}

// The last column of `bar` that shows text: right of it, up to the buttons at the far end, each
// row keeps one colour.
int text_end(const QImage& bar)
{
    const int gap = bar.width() - 300;
    for (int x = gap; x > 0; --x)
        for (int y = 2; y < bar.height() - 2; ++y)
            if (bar.pixel(x, y) != bar.pixel(gap, y))
                return x;
    return 0;
}

// Opens a box with `open`, which returns when the box has closed, and compares its title bar
// with a roomy one.
void expect_whole_title(const char* box_name, const std::function<void()>& open)
{
    SCOPED_TRACE(box_name);
    QImage box_bar;
    QString title;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        // Active, and framed: the manager has told the frame's size. A box that never gets
        // there is closed, so the test fails rather than waits.
        const bool is_framed = framed(*box);
        if (!box->isActiveWindow() || !is_framed) {
            if (waited.elapsed() < wait_ms) {
                box->activateWindow();
                return;
            }
            ADD_FAILURE() << "the box is " << (box->isActiveWindow() ? "" : "not active, ")
                          << (is_framed ? "framed" : "not framed");
        } else {
            look.stop();
            QTest::qWait(title_paint_ms);
            box_bar = title_bar(*box);
            title = box->windowTitle();
        }
        look.stop();
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
    });
    look.start(20);
    open();
    look.stop();
    ASSERT_FALSE(box_bar.isNull()) << "no box showed";

    const QImage roomy_bar = roomy_title_bar(title, box_bar.width());
    const int end = text_end(roomy_bar);
    ASSERT_GT(end, 0) << "no title text found";
    ASSERT_LT(end + 2, box_bar.width()) << title.toStdString() << " is cut";
    EXPECT_TRUE(same_pixels(box_bar.copy(0, 0, end + 2, box_bar.height()),
                            roomy_bar.copy(0, 0, end + 2, roomy_bar.height())))
        << title.toStdString() << " is cut";
}

class BoxTitlesTest : public testing::Test {
protected:
    BoxTitlesTest() { QApplication::setApplicationDisplayName("Vantor 2002 Telemetry"); }
    ~BoxTitlesTest() override { QApplication::setApplicationDisplayName(QString()); }

    TempFolder program_folder;
    Translator translator{program_folder.path()};
    StandardBoxes boxes{"Vantor 2002 Telemetry"};
};

TEST_F(BoxTitlesTest, EveryBoxShowsItsWholeTitle)
{
    expect_whole_title("short message box",
                       [&] { boxes.message_box("Saved.", MessageIcon::none, MessageButtons::ok); });
    expect_whole_title("administrator password box",
                       [&] { boxes.password_box("Enter password", "ADMIN PERMISSIONS REQUIRED"); });
    expect_whole_title("about box", [&] { AboutBox("Vantor 2002 Telemetry").exec(); });
    DialogBoxes dialogs(translator);
    expect_whole_title("program's message window", [&] { dialogs.show_message("unable to connect", "E"); });
    expect_whole_title("login dialog", [&] {
        std::string name, password;
        dialogs.ask_login(name, password, "");
    });
}

}  // namespace
}  // namespace lapscope
