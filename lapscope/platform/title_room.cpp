#include "lapscope/platform/title_room.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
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

void make_room_for_title(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(width_for_title(box) - margins, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace lapscope
