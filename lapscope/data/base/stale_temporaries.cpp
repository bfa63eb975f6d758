#include "lapscope/data/base/stale_temporaries.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "lapscope/data/base/chosen_values.h"

namespace lapscope {

namespace {

bool is_kind(const struct stat& info, TemporaryKind kind)
{
    return kind == TemporaryKind::folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

// lstat, so a link is seen as the link and never as what it points to.
bool is_stale_own_temporary(const std::filesystem::path& path, TemporaryKind kind)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && is_kind(info, kind) && info.st_uid == geteuid() &&
           std::time(nullptr) - info.st_mtime >= chosen::stale_temporary_seconds;
}

}  // namespace

int remove_stale_temporaries(const std::filesystem::path& folder, TemporaryKind kind,
                             const std::function<bool(std::string_view name)>& is_ours)
{
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        std::error_code not_removed;
        if (is_ours(path.filename().string()) && is_stale_own_temporary(path, kind) &&
            std::filesystem::remove_all(path, not_removed) > 0 && !not_removed)
            ++removed;
    }
    return removed;
}

bool has_random_part(std::string_view name, std::string_view prefix, std::size_t length,
                     const std::function<bool(char)>& in_random_part, std::string_view suffix)
{
    if (name.size() != prefix.size() + length + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    const std::string_view random_part = name.substr(prefix.size(), length);
    return std::ranges::all_of(random_part, in_random_part);
}

}  // namespace lapscope
