#pragma once

#include <string>

namespace lapscope {

// Object name of element `index` of a row of controls: "graph1" element 3 is "graph1_3".
inline std::string indexed_name(const std::string& row, int index)
{
    return row + "_" + std::to_string(index);
}

}  // namespace lapscope
