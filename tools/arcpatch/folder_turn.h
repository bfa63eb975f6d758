#pragma once

// The turn at temp$$$.mas in one folder. A run takes it by locking the folder itself (flock), which
// every user who may work there can open and which every local file system locks as one file,
// whatever device a layered one names it by. So a run waits for the turn, not for a file it may
// not open, and a turn given up by one run and taken by another user's is never mistaken for a
// file in the way. Where the folder cannot be opened or locked (no right to read it, a network
// file system) a run goes without the turn and tells a held temp$$$.mas from the file's locks.

#include "file_io.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace arcpatch {

class FolderTurn {
public:
    // Waits for the turn at `folder`; `on_wait` runs when another run has it. Nothing where
    // the folder cannot be opened or locked.
    static std::optional<FolderTurn> take(const std::filesystem::path& folder, const std::function<void()>& on_wait);

private:
    explicit FolderTurn(File folder) : folder_(std::move(folder)) {}

    File folder_;  // locked while it is open
};

}  // namespace arcpatch
