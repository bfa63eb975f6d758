#pragma once

// The desktop's opener for one test: a stand-in `xdg-open` shell script in a private folder at
// the front of PATH, or no opener on PATH at all. PATH is as it was again at the end.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/types.h>

#include "support/temp_folder.h"

namespace lapscope {

class OpenerOnPath {
public:
    // No opener anywhere on PATH.
    OpenerOnPath() { setenv("PATH", folder_.path().c_str(), 1); }

    // The script records its arguments, one a line, then its process id, and runs `body`, where
    // $folder names the script's folder.
    explicit OpenerOnPath(const std::string& body)
    {
        const std::string records = R"(#!/bin/sh
folder=')" + folder_.path().string() +
                                    R"('
printf '%s\n' "$@" > "$folder/arguments"
echo $$ > "$folder/pid.new" && mv "$folder/pid.new" "$folder/pid"
)";
        const auto script = folder_.write("xdg-open", records + body + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (folder_.path().string() + ":" + path_before_).c_str(), 1);
    }

    ~OpenerOnPath() { setenv("PATH", path_before_.c_str(), 1); }
    OpenerOnPath(const OpenerOnPath&) = delete;
    OpenerOnPath& operator=(const OpenerOnPath&) = delete;

    const TempFolder& folder() const { return folder_; }
    // What the opener was given, one argument a line; empty when it never ran.
    std::string arguments() const { return folder_.read("arguments"); }
    // The opener's process id; 0 until it has run.
    pid_t pid() const { return static_cast<pid_t>(std::atoi(folder_.read("pid").c_str())); }

private:
    std::string path_before_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    TempFolder folder_;
};

}  // namespace lapscope
