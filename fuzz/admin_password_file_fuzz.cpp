// The administrator password hash file over an odd program folder: the file with any bytes, a
// folder or a link. Checking an answer against it must end, quickly, in a yes or a no.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzzed_folder.h"
#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/setup_view/admin_password.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const lapscope::ScratchFolder scratch;
    static const std::filesystem::path program_folder = scratch.path() / "lapscope";
    static const std::vector<std::string> names{lapscope::chosen::admin_password_file};
    FuzzedDataProvider input(data, size);
    build_fuzzed_folder(input, program_folder, names);

    lapscope::DebugLog log(program_folder);
    lapscope::admin_password_accepts(program_folder, "answer", log);
    return 0;
}
