#pragma once

#include <stdexcept>

namespace lapscope {

// Why a telemetry file is not loaded; the load tells the user and leaves the store as it was.
class TelemetryFileRefused : public std::runtime_error {
public:
    enum class Reason {
        not_telemetry,  // a version below the oldest the reader knows, or none at all
        too_many_channels,
        too_many_timing_marks,
        store_full,  // fits an empty store, not beside the data already loaded
        too_large,   // fits not even an empty store
    };

    explicit TelemetryFileRefused(Reason reason) : std::runtime_error("telemetry file refused"), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

}  // namespace lapscope
