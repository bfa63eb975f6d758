// groups.ini: any content must read without crash, hang or overrun, into at most the groups
// there are buttons for, with a start-up group among them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lapscope/data/layouts/layout_groups.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int buttons = 9;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lapscope::LayoutGroupList list = lapscope::parse_groups_text(text, buttons);
    const int count = static_cast<int>(list.groups.size());
    if (count > buttons || list.start_up_group < -1 || list.start_up_group >= count)
        __builtin_trap();
    return 0;
}
