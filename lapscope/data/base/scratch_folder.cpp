/*
 * Makes private folders with mkdtemp, each removed with its contents when its ScratchFolder goes,
 * and gives the shared stale-folder sweep a name check that matches only what the load pattern
 * yields.
 */
#include "lapscope/data/base/scratch_folder.h"

#include <cctype>
#include <cerrno>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>

#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/stale_temporaries.h"

namespace lapscope {

namespace {

// mkdtemp needs the template to end in exactly these six characters, which it rewrites in place.
constexpr std::string_view mkdtemp_pattern = "XXXXXX";

// A name mkdtemp may have made from a load's pattern.
bool is_load_scratch_name(std::string_view name)
{
    return has_random_part(name, chosen::load_scratch_prefix, mkdtemp_pattern.size(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

ScratchFolder::ScratchFolder() : ScratchFolder(std::filesystem::temp_directory_path())
{
}

ScratchFolder::ScratchFolder(const std::filesystem::path& parent, std::string_view prefix)
{
    // A writable string, since mkdtemp replaces the X's inside this string's own buffer; path_
    // takes the finished name only after success.
    std::string name = (parent / (std::string(prefix) + std::string(mkdtemp_pattern))).string();
    if (mkdtemp(name.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot make a private temporary folder", name,
                                                std::error_code(errno, std::generic_category()));
    path_ = name;
}

ScratchFolder::~ScratchFolder()
{
    // The non-throwing overload keeps the destructor from throwing when the folder is already gone
    // or cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int remove_stale_scratch_folders()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    return error ? 0 : remove_stale_scratch_folders(temporary);
}

int remove_stale_scratch_folders(const std::filesystem::path& parent)
{
    return remove_stale_folders(parent, is_load_scratch_name);
}

}  // namespace lapscope
