/*
 * Keeps the Qt override cursor paired: the wait cursor is pushed at most once per object and
 * popped when it is destroyed.
 */
#include "lapscope/platform/busy_pointer.h"

#include <QApplication>

namespace lapscope {

BusyPointer::~BusyPointer()
{
    set(false);
}

void BusyPointer::set(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace lapscope
