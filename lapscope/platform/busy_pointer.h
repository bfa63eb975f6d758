#pragma once

namespace lapscope {

// The application's hourglass pointer. Setting it twice needs one reset only; the pointer is
// put back when the object goes.
class BusyPointer {
public:
    BusyPointer() = default;
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    ~BusyPointer();

    void set(bool busy);
    bool busy() const { return busy_; }

private:
    bool busy_ = false;
};

}  // namespace lapscope
