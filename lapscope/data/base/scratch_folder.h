#pragma once

// A private temporary folder (mkdtemp, mode 0700) for files no user or peer reads, removed with
// everything in it when the object goes. Its name cannot be guessed, so no other user's file
// can stand in for one of ours and none of the user's files is overwritten.

#include <filesystem>
#include <string_view>

namespace lapscope {

class ScratchFolder {
public:
    // In the system's temporary folder, or in `parent`; the name starts with `prefix`. Throws
    // std::filesystem::filesystem_error when no folder can be made.
    ScratchFolder();
    explicit ScratchFolder(const std::filesystem::path& parent, std::string_view prefix = "lapscope-");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Removes the telemetry loads' scratch folders that killed runs left in `parent` (the system's
// temporary folder by default): only folders named like theirs, owned by this user and
// untouched for a minute. Returns how many were removed.
int remove_stale_scratch_folders();
int remove_stale_scratch_folders(const std::filesystem::path& parent);

}  // namespace lapscope
