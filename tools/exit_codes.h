#pragma once

// Exit codes of the console tools, so a script can tell what happened.

namespace exit_codes {

inline constexpr int done = 0;
// The file could not be changed: the message says which and why.
inline constexpr int failed = 1;
// The command line was wrong; nothing was touched.
inline constexpr int usage = 2;

}  // namespace exit_codes
