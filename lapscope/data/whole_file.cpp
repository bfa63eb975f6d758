/*
 * Reads the file in binary so its bytes pass unchanged. A failed open or a stream error while
 * reading gives nothing; reaching the end is not a failure.
 */
#include "lapscope/data/whole_file.h"

#include <fstream>
#include <iterator>

namespace lapscope {

std::optional<std::string> read_whole_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    return bytes;
}

} // namespace lapscope
