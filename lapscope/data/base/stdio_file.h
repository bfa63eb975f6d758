#pragma once

#include <cstdio>
#include <memory>

namespace lapscope {

// A C stream that closes itself. Open it with "e" in the mode, so a program started meanwhile
// does not get it.
struct StdioFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdioFile = std::unique_ptr<std::FILE, StdioFileCloser>;

}  // namespace lapscope
