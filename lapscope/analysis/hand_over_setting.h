#pragma once

namespace lapscope {

// Where a second copy of the program leaves its command line for the running copy, which
// loads the file named there and empties the key. A second copy writes it only while it is
// empty, in its turn (hand_over_turn.h).
namespace hand_over_setting {
inline constexpr char section[] = "Filepaths";
inline constexpr char key[] = "LOADME";
}  // namespace hand_over_setting

}  // namespace lapscope
