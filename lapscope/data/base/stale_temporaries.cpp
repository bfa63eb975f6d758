/*
 * Sweeps a folder for subfolders a killed run left. An entry goes only when it passes the caller's
 * name check and is a real folder of this user, untouched for the stale interval; has_random_part
 * gives callers that exact-shape name check.
 */
#include "lapscope/data/base/stale_temporaries.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "lapscope/data/base/chosen_values.h"

namespace lapscope {

namespace {

// lstat, so a link is seen as the link and never as what it points to.
bool is_stale_own_folder(const std::filesystem::path& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           std::time(nullptr) - info.st_mtime >= chosen::stale_temporary_seconds;
}

}  // namespace

int remove_stale_folders(const std::filesystem::path& folder, const std::function<bool(std::string_view name)>& is_ours)
{
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        std::error_code not_removed;
        // The name check runs first, so lstat is made only for matching names; a folder counts
        // only when remove_all removed something and reported no error.
        if (is_ours(path.filename().string()) && is_stale_own_folder(path) &&
            std::filesystem::remove_all(path, not_removed) > 0 && !not_removed)
            ++removed;
    }
    return removed;
}

bool has_random_part(std::string_view name, std::string_view prefix, std::size_t length,
                     const std::function<bool(char)>& in_random_part, std::string_view suffix)
{
    // Length is checked first, so the substr below stays inside name; with prefix "ab", length 3
    // and no suffix, only five-character names starting "ab" pass.
    if (name.size() != prefix.size() + length + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    const std::string_view random_part = name.substr(prefix.size(), length);
    return std::ranges::all_of(random_part, in_random_part);
}

}  // namespace lapscope
