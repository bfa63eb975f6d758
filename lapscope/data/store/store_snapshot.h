#pragma once

// The store as it was before work that may be thrown away whole: a telemetry load refused late,
// or one whose file changed while it was read. Everything but the tape is copied. The tape is
// not: the work adds to its end, or, starting a new data set, gets a fresh tape while the old
// one is kept here. Thrown away, the work gives back the memory it took.

#include <cstddef>
#include <optional>

#include "lapscope/data/store/telemetry_store.h"

namespace lapscope {

class StoreSnapshot {
public:
    explicit StoreSnapshot(TelemetryStore& store);
    StoreSnapshot(const StoreSnapshot&) = delete;
    StoreSnapshot& operator=(const StoreSnapshot&) = delete;

    // Empties the store for a new data set on `track`, keeping the old data set's tape here.
    void start_new_data_set(const std::string& track);
    // Puts the store's data back as it was when the snapshot was taken, the tape in memory of its
    // old size; once. What marks work under way (busy, work in progress) stays as it is now: the
    // work that puts the data back goes on.
    void restore();

private:
    TelemetryStore& store_;
    TelemetryStore before_;    // with an empty tape
    std::size_t tape_memory_;  // values the tape had memory for
    std::optional<SampleTape> tape_aside_;
};

}  // namespace lapscope
