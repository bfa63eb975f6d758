#pragma once

// A private temporary folder (mkdtemp, mode 0700) for files no user or peer reads, removed with
// everything in it when the object goes. Its name cannot be guessed, so no other user's file
// can stand in for one of ours and none of the user's files is overwritten.

#include <filesystem>

namespace lapscope {

class ScratchFolder {
public:
    // In the system's temporary folder, or in `parent`. Throws std::filesystem::filesystem_error
    // when no folder can be made.
    ScratchFolder();
    explicit ScratchFolder(const std::filesystem::path& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace lapscope
