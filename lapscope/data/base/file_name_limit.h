#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace lapscope {

// The part of `name` that a scratch name built from it keeps, so that it and `added` more bytes
// fit the longest name `folder` takes: all of it where that fits, else its first bytes. A file
// with the longest name a folder takes can then still have a temporary named after it.
std::string name_part_that_fits(const std::filesystem::path& folder, std::string_view name, std::size_t added);

}  // namespace lapscope
