#pragma once

#include <QElapsedTimer>

namespace lapscope {

// Processes pending window events, at most once per interval: loops that pump after every
// byte stay fast while the window still answers.
class MessagePump {
public:
    static constexpr int default_interval_ms = 5;

    explicit MessagePump(int interval_ms = default_interval_ms);

    void pump();
    // Processes pending events now, whenever the last pump was.
    void pump_now();

private:
    QElapsedTimer since_last_;
    int interval_ms_;
};

}  // namespace lapscope
