#pragma once

#include <filesystem>
#include <string>

namespace lapscope {

// Hands documents and web addresses to the applications the desktop has registered for them.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Opens a document with the application registered for its type, without waiting for it.
    // False when no application could be started.
    virtual bool open_document(const std::filesystem::path& path) = 0;
    // Opens a web address in the desktop's browser, without waiting for it. False when no
    // browser could be started.
    virtual bool open_address(const std::string& url) = 0;
};

}  // namespace lapscope
