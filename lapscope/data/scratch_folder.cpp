#include "lapscope/data/scratch_folder.h"

#include <cerrno>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace lapscope {

ScratchFolder::ScratchFolder() : ScratchFolder(std::filesystem::temp_directory_path()) {}

ScratchFolder::ScratchFolder(const std::filesystem::path& parent)
{
    std::string name = (parent / "lapscope-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot make a private temporary folder", name,
                                                std::error_code(errno, std::generic_category()));
    path_ = name;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace lapscope
