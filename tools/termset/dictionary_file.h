#pragma once

#include "dictionary_lines.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace termset {

// A dictionary a run changes: open and locked against every other termset run from before its
// lines are read until this goes, so a run that writes it back never writes over another run's
// change.
class LockedDictionary {
public:
    // The file's lines; nothing when it does not exist. While another run holds it, `on_wait`
    // runs once and this run waits, then reads what that run wrote. Throws std::runtime_error
    // when it exists but cannot be read.
    static std::optional<LockedDictionary> load(const std::filesystem::path& path,
                                                const std::function<void()>& on_wait);
    LockedDictionary(LockedDictionary&& other) noexcept;
    LockedDictionary& operator=(LockedDictionary&&) = delete;
    ~LockedDictionary();

    Lines& lines() { return lines_; }

    // Writes the lines to a new file beside the dictionary and renames it over the old one, so a
    // failure leaves the old contents. A symbolic link stays: the file it points to is replaced.
    // Returns why writing failed, or nothing.
    std::optional<std::string> save() const;

private:
    LockedDictionary(int fd, std::filesystem::path path);

    int fd_;
    std::filesystem::path path_;
    Lines lines_;
};

}  // namespace termset
