#pragma once

#include <string>
#include <string_view>

namespace lapscope {

// `text` as one query value of a web address: letters, digits and "-_.~" as they are, every
// other byte (Windows-1252 letters included) as %XX, so no outside text can add or change a
// parameter of the address.
std::string url_encode(std::string_view text);

}  // namespace lapscope
