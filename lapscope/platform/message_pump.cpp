/*
 * Rate-limits event processing through a timer restarted after each pump.
 */
#include "lapscope/platform/message_pump.h"

#include <QCoreApplication>

namespace lapscope {

MessagePump::MessagePump(int interval_ms) : interval_ms_(interval_ms)
{
}

void MessagePump::pump()
{
    // The timer is invalid before the first pump, so the first call always processes events.
    if (since_last_.isValid() && since_last_.elapsed() < interval_ms_)
        return;
    pump_now();
}

void MessagePump::pump_now()
{
    QCoreApplication::processEvents();
    since_last_.start();
}

}  // namespace lapscope
