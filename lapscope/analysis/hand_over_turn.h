#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace lapscope {

class QtSettingsStore;

// How a second copy waits for its turn to hand over.
struct HandOverWait {
    // The running copy takes a pending hand-over at its next idle tick, within a second, then
    // pauses 2 s, loads the file and pauses 1 s before its next tick: copies started together are
    // served some 5 s apart. A value it has left pending three times that long means it has
    // stopped taking hand-overs (a box stands open in it, or it hangs).
    std::chrono::milliseconds limit{15000};
    std::chrono::milliseconds poll{100};
    // Waits out one poll; tests step through the wait with it.
    std::function<void(std::chrono::milliseconds)> pause = [](std::chrono::milliseconds time) {
        std::this_thread::sleep_for(time);
    };
};

// Leaves `handed_over` under LOADME once the running copy has taken the value before it, so no
// copy overwrites another's. Every copy that hands over holds `lock_file` (closed, it frees
// itself however its holder ends) from its turn until it has written. The wait ends when the
// pending value has stayed the same for `wait.limit`: it restarts whenever the running copy
// takes one. Empty when handed over, else why not.
std::string hand_over_in_turn(QtSettingsStore& settings, const std::filesystem::path& lock_file,
                              const std::string& handed_over, const HandOverWait& wait = {});

}  // namespace lapscope
