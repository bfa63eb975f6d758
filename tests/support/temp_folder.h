#pragma once

// A private temporary folder for one test, removed with everything in it at the end, with the
// file helpers tests lean on.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/base/whole_file.h"

namespace lapscope {

class TempFolder : public ScratchFolder {
public:
    using ScratchFolder::ScratchFolder;

    // Writes `bytes` as they are to `name` inside the folder (creating sub-folders) and
    // returns the file's path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes) const
    {
        const auto file = path() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // The whole content of `name` inside the folder; empty when it does not exist.
    std::string read(const std::filesystem::path& name) const { return read_whole_file(path() / name).value_or(""); }

    // Names of everything in the folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The process's current folder, where the upload copy _temp.lap goes, for one test: the folder
// before it is the current one again at the end.
class InCurrentFolder {
public:
    explicit InCurrentFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InCurrentFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

}  // namespace lapscope
