#include "lapscope/data/base/file_name_limit.h"

#include <climits>
#include <unistd.h>

namespace lapscope {

namespace {

// The longest name, in bytes, that `folder` takes; the usual limit where it cannot tell.
std::size_t longest_name(const std::filesystem::path& folder)
{
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

}  // namespace

std::string name_part_that_fits(const std::filesystem::path& folder, std::string_view name, std::size_t added)
{
    const std::size_t longest = longest_name(folder);
    const std::size_t room = longest > added ? longest - added : 1;
    return std::string(name.substr(0, room));
}

}  // namespace lapscope
