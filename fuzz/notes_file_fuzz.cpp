// The notes file reader over an odd layouts folder: the notes file (also in a sub-folder) as a
// file with any bytes, a folder or a link, and names that lead outside. Every line read is
// single, without its comment and within the line limit.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_folder.h"
#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/layouts/notes_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const lapscope::ScratchFolder scratch;
    static const std::filesystem::path program_folder = scratch.path() / "lapscope";
    static const std::vector<std::string> names{"layouts", "layouts/notes.txt", "layouts/sub", "layouts/sub/notes.txt",
                                                "outside.txt"};
    static const std::vector<std::string> notes_names{"notes.txt",      "sub\\notes.txt", "sub/notes.txt", "sub",
                                                      "../outside.txt", "/etc/hostname",  "missing.txt",   ""};
    FuzzedDataProvider input(data, size);
    const std::string& notes_name = notes_names[input.ConsumeIntegralInRange<std::size_t>(0, notes_names.size() - 1)];
    build_fuzzed_folder(input, program_folder, names);

    lapscope::DebugLog log(program_folder);
    lapscope::NotesFile notes(program_folder, notes_name, log);
    std::string line;
    while (notes.next(line)) {
        check(line.size() <= lapscope::chosen::max_notes_line_bytes);
        check(line.find("//") == std::string::npos);
        check(line.find_first_of("\r\n") == std::string::npos);
    }
    return 0;
}
