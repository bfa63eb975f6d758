#pragma once

// What the desktop tests share: the built simulator folder with the demo outing copied to a
// private place, and the screen's pixels as the X server shows them.

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace lapscope {

// A copy of the build's simulator folder: the demo outing, the player's file, and the program
// folder with the files shipped beside the program, so the program can write there freely.
class DemoSimulatorFolder {
public:
    DemoSimulatorFolder()
    {
        namespace fs = std::filesystem;
        const fs::path built = LAPSCOPE_BINARY_DIR "/sim";
        fs::copy(built / "telemetry.spt", outing());
        fs::copy(built / "vantor2002save", root_.path() / "vantor2002save", fs::copy_options::recursive);
        fs::create_directories(program_folder() / "Reference");
        for (const char* shipped :
             {"layouts", "tracks", "telem.dic", "telemetry.cfg", "Reference/Default_marsdenpark.lap"})
            fs::copy(built / "lapscope" / shipped, program_folder() / shipped, fs::copy_options::recursive);
    }

    std::filesystem::path outing() const { return root_.path() / "telemetry.spt"; }
    std::filesystem::path program_folder() const { return root_.path() / "lapscope"; }

private:
    TempFolder root_;
};

// The pixels the screen shows in `rect` (global coordinates), frames and all.
inline QImage screen_pixels(const QRect& rect)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The pixels `widget` draws itself in `rect` (its own coordinates).
inline QImage drawn_pixels(QWidget& widget, const QRect& rect)
{
    return widget.grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether two pictures are the same, and if not, how they differ.
inline testing::AssertionResult same_pixels(const QImage& seen, const QImage& expected)
{
    if (seen.size() != expected.size())
        return testing::AssertionFailure() << "sizes " << seen.width() << "x" << seen.height() << " and "
                                           << expected.width() << "x" << expected.height();
    int differing = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            differing += seen.pixel(x, y) != expected.pixel(x, y);
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " of " << seen.width() * seen.height() << " pixels differ";
}

// What a window manager or a task bar reads of a window (of the root window for 0), as xprop
// prints it.
inline QString x_property(WId window, const char* property)
{
    QProcess xprop;
    xprop.start("xprop", {window ? "-id" : "-root", window ? QString::number(window) : QString(), property});
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

// The frame a window manager put round `window`, from the extents it tells the window; empty
// while it has not framed the window yet.
inline QRect frame_rect(const QWidget& window)
{
    const QString output = x_property(window.winId(), "_NET_FRAME_EXTENTS");
    const QStringList numbers = output.mid(output.indexOf('=') + 1).split(',');
    if (!output.contains('=') || numbers.size() != 4)
        return {};
    const int left = numbers[0].trimmed().toInt();
    const int right = numbers[1].trimmed().toInt();
    const int top = numbers[2].trimmed().toInt();
    const int bottom = numbers[3].trimmed().toInt();
    return window.geometry().adjusted(-left, -top, right, bottom);
}

// `widget`'s rectangle in global coordinates.
inline QRect global_rect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

}  // namespace lapscope
