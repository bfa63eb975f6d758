#include "lapscope/platform/title_room.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace lapscope {

namespace {

// A manager's title font may be larger than the application's.
constexpr double title_font_allowance = 1.2;
// Icon, minimise, maximise and close buttons and their padding, in text lines.
constexpr int title_bar_controls_lines = 6;

// Qt appends the application's display name to a title that does not already end with it.
QString title_as_shown(const QWidget& window)
{
    const QString title = window.windowTitle();
    const QString application = QGuiApplication::applicationDisplayName();
    if (application.isEmpty() || title.endsWith(application))
        return title;
    return title.isEmpty() ? application : title + QString::fromUtf8(" \u2014 ") + application;
}

}  // namespace

int width_for_title(const QWidget& window)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return static_cast<int>(metrics.horizontalAdvance(title_as_shown(window)) * title_font_allowance) +
           title_bar_controls_lines * metrics.height();
}

void make_room_for_title(QDialog& box)
{
    QLayout* layout = box.layout();
    if (!layout)
        return;
    const QMargins margins = layout->contentsMargins();
    auto* room = new QSpacerItem(width_for_title(box) - margins.left() - margins.right(), 0);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(room);
}

}  // namespace lapscope
