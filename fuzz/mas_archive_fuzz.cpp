// MAS archives handed to arcpatch: any content must be refused with a message or patched whole,
// without crash, hang or overrun. A refused archive keeps its bytes; a patched one loads again
// with one entry more (added) or as many (replaced).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <unistd.h>

#include "fuzz/fuzz_check.h"
#include "fuzz/input_file.h"
#include "lapscope/data/base/scratch_folder.h"
#include "tools/arcpatch/archive_import.h"
#include "tools/arcpatch/file_io.h"

namespace {

using namespace arcpatch;

constexpr const char* memory_folder = "/dev/shm";

// arcpatch builds temp$$$.mas in the current folder, so the whole run stays in the scratch folder.
struct Workspace {
    lapscope::ScratchFolder folder;
    std::filesystem::path archive = folder.path() / "fuzz.mas";
    std::filesystem::path new_file = folder.path() / "new.bmp";

    Workspace()
    {
        std::filesystem::current_path(folder.path());
        const std::string picture = "a small picture to store";
        write_input_file(new_file, reinterpret_cast<const uint8_t*>(picture.data()), picture.size());
    }
};

// The archive locked with its directory, or nothing where arcpatch refuses it or ends on it.
std::optional<LockedArchive> lock_quietly(const std::filesystem::path& archive)
{
    std::ostringstream discarded;
    try {
        return load_archive_directory(archive, discarded);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

// The directory alone: the lock goes at once, so the run that follows can take it.
std::optional<ArchiveDirectory> load_quietly(const std::filesystem::path& archive)
{
    auto locked = lock_quietly(archive);
    if (!locked)
        return std::nullopt;
    return std::move(locked->directory);
}

bool ends_with(const std::string& text, std::string_view tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Patched: the archive loads again with `expected_count` entries. Refused: it is as it was.
void check_outcome(const Workspace& work, std::string_view input, bool patched, std::size_t expected_count)
{
    if (!patched) {
        check(read_whole_file(work.archive) == input);
        return;
    }
    const auto after = load_quietly(work.archive);
    check(after && after->records.size() == expected_count);
}

// The tool's own work: replaces NEW.BMP when the archive has it, otherwise adds it.
void import_new_file(const Workspace& work, std::string_view input)
{
    const auto before = load_quietly(work.archive);
    std::ostringstream out;
    try {
        import_file(work.archive, work.new_file, out);
    } catch (const Failure&) {
    }
    const bool added = ends_with(out.str(), "NEW.BMP added.\n");
    const bool replaced = ends_with(out.str(), "NEW.BMP replaced.\n");
    check(!(added || replaced) || (before && !before->records.empty()));
    check_outcome(work, input, added || replaced, before ? before->records.size() + (added ? 1 : 0) : 0);
}

// Replacing whichever entry the input picks, so damaged offsets and sizes reach the rewrite.
void replace_any_entry(const Workspace& work, std::string_view input)
{
    auto before = lock_quietly(work.archive);
    if (!before || before->directory.records.empty())
        return;
    const std::size_t count = before->directory.records.size();
    const int index = static_cast<int>(input.size() % count);
    std::ostringstream discarded;
    const bool replaced = replace_entry(*before, work.new_file, index, discarded);
    before.reset();  // the check locks the archive again
    check_outcome(work, input, replaced, count);
}

}  // namespace

// Every patch ends with fsync: on a memory file system the runs do not wait for the disk.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::error_code error;
    if (std::filesystem::is_directory(memory_folder, error) && access(memory_folder, W_OK) == 0)
        setenv("TMPDIR", memory_folder, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Workspace work;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    write_input_file(work.archive, data, size);
    import_new_file(work, input);
    write_input_file(work.archive, data, size);
    replace_any_entry(work, input);
    return 0;
}
