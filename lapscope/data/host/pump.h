#pragma once

namespace lapscope {

// Lets the window process its pending events in the middle of long work.
class Pump {
public:
    virtual ~Pump() = default;

    // Throttled, so calling it often is cheap.
    virtual void pump_messages() = 0;
};

}  // namespace lapscope
