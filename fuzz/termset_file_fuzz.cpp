// termset's dictionary file read and write over an odd folder: the dictionary as a file with
// any bytes, a folder, or a link (to another file, to nothing, to itself). Reading either
// fails with the tool's message or gives the lines; once an entry is set, writing either fails
// with the dictionary as it was or replaces it whole (the file a link points to, keeping the
// link), leaving no temporary file behind.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_folder.h"
#include "lapscope/data/base/scratch_folder.h"
#include "tools/termset/dictionary_file.h"

namespace {

namespace fs = std::filesystem;
using termset::Lines;
using termset::LockedDictionary;

std::optional<LockedDictionary> load_or_refuse(const fs::path& dictionary)
{
    try {
        return LockedDictionary::load(dictionary, [] {});
    } catch (const std::runtime_error&) {
        return std::nullopt;  // "Error reading file ...", and termset ends
    }
}

std::string bytes_of(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::size_t entry_count(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const lapscope::ScratchFolder scratch;
    static const std::vector<std::string> names{"telem.dic", "other.dic"};
    const fs::path folder = scratch.path() / "dictionaries";
    FuzzedDataProvider input(data, size);
    build_fuzzed_folder(input, folder, names);
    const fs::path dictionary = folder / "telem.dic";

    std::optional<LockedDictionary> locked = load_or_refuse(dictionary);
    if (!locked || locked->lines().empty())
        return 0;
    const bool was_link = fs::is_symlink(dictionary);
    const std::string before = bytes_of(dictionary);
    const std::size_t entries = entry_count(folder);
    Lines& lines = locked->lines();
    termset::set_entry_line(lines, termset::find_entry_line(lines, "Lap saved"), "Lap saved", "Tour enregistr\xe9");
    const Lines written = lines;
    const bool saved = !locked->save();
    locked.reset();  // reading it again locks it again

    if (saved) {
        std::optional<LockedDictionary> again = load_or_refuse(dictionary);
        check(again.has_value());
        if (written.back() != "\x1a")  // a last line of exactly Ctrl-Z is dropped on reading
            check(again->lines() == written);
    } else {
        check(bytes_of(dictionary) == before);
    }
    check(fs::is_symlink(dictionary) == was_link);
    check(entry_count(folder) == entries);
    return 0;
}
