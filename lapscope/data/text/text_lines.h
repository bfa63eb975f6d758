#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace lapscope {

// Reads a text file line by line. A line ends at a carriage return, a carriage return and line
// feed, or a lone line feed (files edited on Linux); the line end is not part of the line, and
// a line end at the very end of the file starts no further line.
class TextLineReader {
public:
    explicit TextLineReader(const std::filesystem::path& path);

    // False when the file could not be opened.
    bool is_open() const { return file_.is_open(); }
    // The next line into `line`; false at the end of the file or on a read failure.
    bool next(std::string& line);

private:
    std::ifstream file_;
};

// Turns every character with a code below that of the blank (tabs, stray line feeds) into a blank.
void blank_control_characters(std::string& line);

}  // namespace lapscope
