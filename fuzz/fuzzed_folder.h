#pragma once

// Odd installs for readers that look files up in a folder: each name a target gives is left
// out or becomes a file, a folder, a link to another of the names, a link to nothing or a link
// to itself, as the input decides, so a reader meets what a user's folder can hold.
//
// Input layout (libFuzzer's FuzzedDataProvider): one kind byte per name, taken from the end of
// the input in name order, and one more for a link's target; then the bytes of each file from
// the front, the last file taking all that is left. So a seed is the last file's bytes followed
// by the kind bytes in reverse name order (1 a file, 0 nothing).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

enum class EntryKind : std::uint8_t {
    absent,
    file,
    folder,
    link_to_other,
    link_to_nothing,
    link_to_itself,
    kMaxValue = link_to_itself
};

// What was put at one name.
struct FolderEntry {
    std::filesystem::path path;
    EntryKind kind = EntryKind::absent;
};

// Empties `folder` and fills it from the input; `names` are paths relative to it, parents
// before what lies inside them. Entries that cannot be made (a parent is a file) stay absent.
inline std::vector<FolderEntry> build_fuzzed_folder(FuzzedDataProvider& input, const std::filesystem::path& folder,
                                                    const std::vector<std::string>& names)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);

    std::vector<FolderEntry> entries;
    std::vector<std::size_t> link_targets;
    for (const std::string& name : names) {
        const EntryKind kind = input.ConsumeEnum<EntryKind>();
        link_targets.push_back(kind == EntryKind::link_to_other
                                   ? input.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)
                                   : 0);
        entries.push_back({folder / name, kind});
    }
    std::size_t files_left = 0;
    for (const FolderEntry& entry : entries)
        files_left += entry.kind == EntryKind::file;

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const fs::path& path = entries[i].path;
        fs::create_directories(path.parent_path(), ignored);
        switch (entries[i].kind) {
        case EntryKind::absent:
            break;
        case EntryKind::file: {
            const std::string bytes = --files_left == 0 ? input.ConsumeRemainingBytesAsString()
                                                        : input.ConsumeRandomLengthString(1 << 16);
            std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            break;
        }
        case EntryKind::folder:
            fs::create_directory(path, ignored);
            break;
        case EntryKind::link_to_other:
            fs::create_symlink(entries[link_targets[i]].path, path, ignored);
            break;
        case EntryKind::link_to_nothing:
            fs::create_symlink(folder / "nothing here", path, ignored);
            break;
        case EntryKind::link_to_itself:
            fs::create_symlink(path, path, ignored);
            break;
        }
    }
    return entries;
}
