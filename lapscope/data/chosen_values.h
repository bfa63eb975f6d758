#pragma once

// Values this implementation chooses where the file formats leave them open: keys, weights,
// shifts and limits. Writers and readers (and the project's own test and demo makers) use
// these same values, so a change here changes every file the program writes and accepts.

#include <array>
#include <cstdint>

namespace lapscope::chosen {

} // namespace lapscope::chosen
