/*
 * Makes private temporary folders with mkdtemp and removes each one with its contents when the
 * object is destroyed. remove_stale_scratch_folders sweeps up folders left behind. A leftover is
 * removed only when its name is the load prefix plus six alphanumerics, it is a real directory
 * owned by the effective user, and it has been unmodified for the stale age. The sweep returns how
 * many folders it removed.
 */
#include "lapscope/data/scratch_folder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "lapscope/data/chosen_values.h"

namespace lapscope {

namespace {

constexpr std::string_view mkdtemp_pattern = "XXXXXX";

// A name mkdtemp may have made from a load's pattern.
bool is_load_scratch_name(std::string_view name)
{
    const std::string_view prefix = chosen::load_scratch_prefix;
    // The name must be exactly the prefix plus six characters; for example, the prefix plus
    // "a1B2c3" matches, but the prefix plus "a1B2c" or "a1B.c3" does not.
    return name.size() == prefix.size() + mkdtemp_pattern.size() && name.starts_with(prefix) &&
           std::ranges::all_of(name.substr(prefix.size()), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A real folder (not a link) of this user, untouched for the stale age.
bool is_stale_own_folder(const std::filesystem::path& path)
{
    struct stat info {};
    // lstat is used instead of stat so that a link is not followed; a link to a directory fails
    // S_ISDIR here.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           std::time(nullptr) - info.st_mtime >= chosen::stale_scratch_folder_seconds;
}

} // namespace

ScratchFolder::ScratchFolder() : ScratchFolder(std::filesystem::temp_directory_path()) {}

ScratchFolder::ScratchFolder(const std::filesystem::path& parent, std::string_view prefix)
{
    // mkdtemp rewrites the trailing XXXXXX in this buffer, so afterwards name holds the path of
    // the folder it created.
    std::string name = (parent / (std::string(prefix) + std::string(mkdtemp_pattern))).string();
    if (mkdtemp(name.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot make a private temporary folder", name,
                                                std::error_code(errno, std::generic_category()));
    path_ = name;
}

ScratchFolder::~ScratchFolder()
{
    // Removal errors are ignored, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int remove_stale_scratch_folders()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    // When there is no temporary folder, nothing is swept and the result is 0.
    return error ? 0 : remove_stale_scratch_folders(temporary);
}

int remove_stale_scratch_folders(const std::filesystem::path& parent)
{
    int removed = 0;
    std::error_code error;
    // An error while listing the folder ends the loop; an error removing one entry does not.
    for (std::filesystem::directory_iterator entry(parent, error), end; !error && entry != end; entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        std::error_code not_removed;
        // A folder counts only when remove_all removed something and reported no error.
        if (is_load_scratch_name(path.filename().string()) && is_stale_own_folder(path) &&
            std::filesystem::remove_all(path, not_removed) > 0 && !not_removed)
            ++removed;
    }
    return removed;
}

} // namespace lapscope
