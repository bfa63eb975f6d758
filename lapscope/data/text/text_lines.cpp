/*
 * Reads a file in binary mode, so every carriage return and line feed reaches next as a byte and
 * ends a line there. blank_control_characters then cleans a line that has been read.
 */
#include "lapscope/data/text/text_lines.h"

#include <algorithm>

namespace lapscope {

TextLineReader::TextLineReader(const std::filesystem::path& path) : file_(path, std::ios::binary)
{
}

bool TextLineReader::next(std::string& line)
{
    line.clear();
    auto c = file_.get();
    // End of file before any byte means there is no line, which is why a final line end yields no
    // empty last line.
    if (c == std::ifstream::traits_type::eof())
        return false;
    while (c != std::ifstream::traits_type::eof() && c != '\r' && c != '\n') {
        line.push_back(static_cast<char>(c));
        c = file_.get();
    }
    // A line feed right after a carriage return belongs to the same line end.
    if (c == '\r' && file_.peek() == '\n')
        file_.get();
    return true;
}

void blank_control_characters(std::string& line)
{
    std::ranges::replace_if(
        line, [](char c) { return static_cast<unsigned char>(c) < ' '; }, ' ');
}

}  // namespace lapscope
