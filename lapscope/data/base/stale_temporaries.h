#pragma once

// Scratch folders that a killed run of this program left behind. Only names of exactly our own
// patterns go, only this user's, only real folders (never a link, nor what it points to), and only
// those untouched for a minute: a run writing one now keeps it.

#include <filesystem>
#include <functional>
#include <string_view>

namespace lapscope {

// Removes the folders in `folder` whose name `is_ours` accepts and that are stale. Returns how many went; a folder that
// cannot be listed gives 0.
int remove_stale_folders(const std::filesystem::path& folder,
                         const std::function<bool(std::string_view name)>& is_ours);

// True when `name` is `prefix`, then `length` characters that `in_random_part` accepts, then
// `suffix`: the names that mkstemp-like patterns give.
bool has_random_part(std::string_view name, std::string_view prefix, std::size_t length,
                     const std::function<bool(char)>& in_random_part, std::string_view suffix = {});

}  // namespace lapscope
