#include "lapscope/data/store/store_snapshot.h"

#include <new>
#include <utility>

namespace lapscope {

namespace {

// Gives back what work added to the end of `tape` took: the values it wrote beyond `old_end`
// read as zero again, their pages handed back, and memory it moved the tape to is left for
// memory of the old size, where that can be had. Only the values kept are copied, and only when
// the work moved the tape.
void give_back_room(SampleTape& tape, std::size_t old_end, std::size_t old_size, std::size_t old_memory) noexcept
{
    release_zero_pages(tape.data() + old_end, tape.data() + tape.size());
    tape.resize(old_size);  // never larger: no memory is asked for
    if (tape.capacity() <= old_memory)
        return;
    try {
        SampleTape smaller;
        smaller.reserve(old_memory);
        smaller.assign(tape.begin(), tape.begin() + static_cast<std::ptrdiff_t>(old_end));
        smaller.resize(old_size);
        tape.swap(smaller);
    } catch (const std::bad_alloc&) {
        // The larger memory stays, its pages beyond the values kept handed back.
    }
}

}  // namespace

StoreSnapshot::StoreSnapshot(TelemetryStore& store) : store_(store), tape_memory_(store.sample_tape.capacity())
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
    SampleTape tape;
    if (tape_aside_) {
        tape = std::move(*tape_aside_);  // the new data set's tape goes, and its memory with it
    } else {
        tape = std::move(store_.sample_tape);
        give_back_room(tape, static_cast<std::size_t>(before_.tape_used) + 1,
                       static_cast<std::size_t>(before_.tape_capacity) + 1, tape_memory_);
    }
    const bool busy = store_.busy;
    const int work_in_progress = store_.work_in_progress;
    store_ = std::move(before_);
    store_.sample_tape = std::move(tape);
    store_.busy = busy;
    store_.work_in_progress = work_in_progress;
}

}  // namespace lapscope
