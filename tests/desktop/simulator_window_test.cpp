// "return to garage" and "Exit" bring the simulator's window to the front on a desktop whose
// window manager frames every window and decides which one has the focus.

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "lapscope/platform/system_helpers.h"

namespace lapscope {
namespace {

constexpr int wait_ms = 10000;

void show_active(QWidget& window, const char* title, QPoint at)
{
    window.setWindowTitle(title);
    window.setGeometry(QRect(at, QSize(400, 300)));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, wait_ms)) << title;
}

TEST(SimulatorWindow, IsActivatedThroughTheWindowManagersFrame)
{
    QWidget simulator;
    show_active(simulator, "QUILLET 2002 V1.14", {100, 100});
    QWidget other;
    show_active(other, "Editor", {150, 150});

    activate_simulator_window();

    EXPECT_TRUE(QTest::qWaitForWindowActive(&simulator, wait_ms));
}

}  // namespace
}  // namespace lapscope
