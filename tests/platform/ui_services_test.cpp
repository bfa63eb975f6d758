/*
 * Tests the Qt UI helpers inside the single test QApplication: the throttled event pump, the busy
 * pointer, and the message boxes. The boxes are modal, so a polling timer finds each one inside
 * its own event loop and answers it.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "lapscope/platform/busy_pointer.h"
#include "lapscope/platform/message_pump.h"
#include "lapscope/platform/standard_boxes.h"

namespace lapscope {
namespace {

TEST(MessagePump, ProcessesEventsAtMostOncePerInterval)
{
    // The pump processes pending events at most once per interval.
    MessagePump pump(50);
    int handled = 0;
    const auto post = [&] {
        // A queued call runs only when the pump processes events.
        QMetaObject::invokeMethod(
            qApp, [&] { ++handled; }, Qt::QueuedConnection);
    };

    post();
    pump.pump();
    EXPECT_EQ(handled, 1);
    post();
    pump.pump();  // too soon after the last
    EXPECT_EQ(handled, 1);
    // pump_now processes events at once, whatever the interval.
    pump.pump_now();
    EXPECT_EQ(handled, 2);
}

TEST(BusyPointer, OneResetUndoesAnySet)
{
    {
        BusyPointer pointer;
        pointer.set(true);
        // A second set(true) stacks no second cursor, so one set(false) clears it.
        pointer.set(true);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        pointer.set(false);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The pointer is left busy on purpose; leaving the scope must take it away.
        pointer.set(true);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Acts on the modal box as soon as it shows.
template <typename Box>
void when_shown(std::function<void(Box&)> act)
{
    // message_box blocks in its own event loop, and the timer fires inside that loop every
    // millisecond until a box of the wanted type is shown.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* box = qobject_cast<Box*>(QApplication::activeModalWidget())) {
            poll->stop();
            // deleteLater instead of delete, because this code is still running inside the timer's
            // own slot.
            poll->deleteLater();
            act(*box);
        }
    });
    poll->start(1);
}

TEST(StandardBoxes, MessageBoxAnswersWithTheButtonChosen)
{
    const StandardBoxes boxes("Vantor 2002 Telemetry");
    when_shown<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Vantor 2002 Telemetry");
        EXPECT_EQ(box.text(), "Delete lap?");
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(boxes.message_box("Delete lap?", MessageIcon::question, MessageButtons::yes_no), MessageAnswer::no);

    // Rejecting the box, as closing it would, answers cancel for ok_cancel.
    when_shown<QMessageBox>([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(boxes.message_box("Go on?", MessageIcon::none, MessageButtons::ok_cancel), MessageAnswer::cancel);
}

TEST(StandardBoxes, HooksAnswerInsteadOfTheBoxes)
{
    StandardBoxes boxes;
    // Once a hook is set, no box appears, and message_box returns whatever the hook answers.
    boxes.set_message_hook([](const std::string& text, MessageIcon icon, MessageButtons buttons) {
        EXPECT_EQ(text, "Sure?");
        EXPECT_EQ(icon, MessageIcon::exclamation);
        EXPECT_EQ(buttons, MessageButtons::yes_no);
        return MessageAnswer::yes;
    });
    EXPECT_EQ(boxes.message_box("Sure?", MessageIcon::exclamation, MessageButtons::yes_no), MessageAnswer::yes);
}

}  // namespace
}  // namespace lapscope
