#pragma once

// Message boxes that open while a test drives the program: each is read and closed with OK,
// so the test goes on as a user who read it would.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

#include "lapscope/platform/text_codec.h"

namespace lapscope {

// The texts of the boxes that `action` opened, in order.
template <typename Action>
std::vector<std::string> message_boxes_during(Action action)
{
    std::vector<std::string> texts;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(to_cp1252(box->text()));
            box->done(QMessageBox::Ok);
        }
    });
    closer.start();
    action();
    return texts;
}

}  // namespace lapscope
