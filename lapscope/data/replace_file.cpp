/*
 * Replaces a file's contents as a whole. The bytes are written to a fresh temporary file beside
 * the target, flushed and synced, and only then renamed over the target. Success returns nothing;
 * failure returns the system's error text and removes the temporary file.
 */
#include "lapscope/data/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <unistd.h>

namespace lapscope {

namespace {

// A fresh name beside the target that no other writer uses; "x" makes fopen refuse an
// existing file, so a name taken meanwhile is never written into.
std::FILE* create_temporary_beside(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    std::random_device random;
    // Up to 100 names are tried. Only a name clash (EEXIST) leads to another try; any other error
    // gives up at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        temporary = target;
        // For a target "laps.txt", this gives a hidden ".laps.txt.0000abcd.tmp" in the same
        // folder. Keeping it in the same folder keeps the rename within one filesystem.
        temporary.replace_filename("." + target.filename().string() + suffix);
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

} // namespace

std::optional<std::string> replace_file(const std::filesystem::path& target, std::string_view bytes)
{
    std::filesystem::path temporary;
    std::FILE* file = create_temporary_beside(target, temporary);
    if (file == nullptr)
        return std::strerror(errno);

    int error = 0;
    // Only the first failure's errno is kept; a failure that left errno at 0 is reported as EIO.
    const auto note_failure = [&error] {
        if (error == 0)
            error = errno != 0 ? errno : EIO;
    };
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0 ||
        ::fsync(::fileno(file)) != 0)
        note_failure();
    if (std::fclose(file) != 0)
        note_failure();
    // The rename is skipped after any write, sync or close failure, so the target never receives
    // partial contents.
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        note_failure();
    if (error == 0)
        return std::nullopt;
    std::remove(temporary.c_str());
    return std::strerror(error);
}

} // namespace lapscope
