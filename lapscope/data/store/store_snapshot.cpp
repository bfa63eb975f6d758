#include "lapscope/data/store/store_snapshot.h"

#include <utility>

namespace lapscope {

StoreSnapshot::StoreSnapshot(TelemetryStore& store) : store_(store)
{
    SampleTape tape;
    tape.swap(store_.sample_tape);
    try {
        before_ = store_;
    } catch (...) {
        tape.swap(store_.sample_tape);
        throw;
    }
    tape.swap(store_.sample_tape);
}

void StoreSnapshot::start_new_data_set(const std::string& track)
{
    tape_aside_.emplace().swap(store_.sample_tape);
    store_.start_new_data_set(track);
}

void StoreSnapshot::restore()
{
    SampleTape tape = tape_aside_ ? std::move(*tape_aside_) : std::move(store_.sample_tape);
    store_ = std::move(before_);
    store_.sample_tape = std::move(tape);
    // The work may have given the tape more room, which it keeps.
    store_.tape_capacity = static_cast<int>(store_.sample_tape.size()) - 1;
}

}  // namespace lapscope
