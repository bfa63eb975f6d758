/*
 * Turns a relative name read from a file into a path below `folder`, step by step, so that no step
 * it keeps can climb out; for example "maps\\./a//b.png" gives folder/maps/a/b.png.
 */
#include "lapscope/data/base/folder_file.h"

#include <string>

namespace lapscope {

std::optional<std::filesystem::path> file_inside_folder(const std::filesystem::path& folder, std::string_view name)
{
    if (name.empty() || name.find(':') != std::string_view::npos || name.front() == '/' || name.front() == '\\')
        return std::nullopt;
    std::filesystem::path relative;
    std::size_t start = 0;
    // The `<=` lets a last step with no separator after it be taken; a trailing separator gives
    // one empty step, which is dropped.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view step = name.substr(start, end - start);
        if (step == "..")
            return std::nullopt;
        if (!step.empty() && step != ".")
            relative /= std::string(step);
        start = end + 1;
    }
    // A name made only of separators and "." steps, such as "./", names the folder itself and
    // gives nothing.
    if (relative.empty())
        return std::nullopt;
    return folder / relative;
}

}  // namespace lapscope
