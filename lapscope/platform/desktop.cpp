/*
 * Primary screen size and a blocking pause, both through Qt.
 */
#include "lapscope/platform/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace lapscope {

QSize screen_size()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void pause_ms(int milliseconds)
{
    // Zero or negative durations return at once.
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace lapscope
