#include "lapscope/platform/desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QUrl>

#include "lapscope/platform/text_codec.h"

namespace lapscope {

QSize screen_size()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void pause_ms(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool open_address(const std::string& address)
{
    return QDesktopServices::openUrl(QUrl(to_qstring(address)));
}

bool open_document(const std::filesystem::path& document)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(document.string())));
}

}  // namespace lapscope
