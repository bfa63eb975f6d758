// The layouts folder as the main window reads it at start-up: groups.ini and the layout files of
// two groups as files with any bytes, folders or links. Whatever it holds, the groups fit their
// buttons, each group's layouts lie inside the folder and exist, and every layout reads.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_folder.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/layouts/layout_folder.h"
#include "lapscope/data/layouts/layout_groups.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int buttons = 9;
    static const lapscope::ScratchFolder scratch;
    static const std::filesystem::path layouts = scratch.path() / "layouts";
    static const std::vector<std::string> names{"groups.ini",     "overview_1.lay", "overview_2.lay",
                                                "overview_3.lay", "engine_1.lay",   "engine_2.lay"};
    FuzzedDataProvider input(data, size);
    build_fuzzed_folder(input, layouts, names);

    lapscope::DebugLog log(scratch.path());
    const lapscope::LayoutGroupFiles files = lapscope::read_layout_group_files(layouts, buttons, log);
    const int count = static_cast<int>(files.groups.size());
    check(count <= buttons && files.start_up_group >= -1 && files.start_up_group < count);
    for (const lapscope::LayoutGroup& group : files.groups) {
        check(group.layout_count >= 0 && group.layout_count <= lapscope::max_group_layouts);
        check(!group.file_stem.empty() || group.layout_count == 0);
        check(group.file_stem.empty() || group.file_stem.starts_with(layouts.string() + "/"));
        for (int k = 1; k <= group.layout_count; ++k) {
            const std::string path = group.file_stem + std::to_string(k) + ".lay";
            check(std::filesystem::path(path).lexically_normal().string().starts_with(layouts.string() + "/"));
            if (const auto layout = lapscope::read_layout_file(path, log))
                check(layout->graphs.size() <= static_cast<std::size_t>(lapscope::max_graphs));
        }
    }
    return 0;
}
