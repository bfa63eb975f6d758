#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace lapscope {

// Hands documents and web addresses to the applications the desktop has registered for them,
// without waiting for them. Whether one could be started may be known only later: `on_failure`
// runs on the calling thread when none could, either at once or after the call has returned,
// and never once this desktop is gone. What it uses must live that long or be its own.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Opens a document with the application registered for its type.
    virtual void open_document(const std::filesystem::path& path, std::function<void()> on_failure) = 0;
    // Opens a web address in the desktop's browser.
    virtual void open_address(const std::string& url, std::function<void()> on_failure) = 0;
};

}  // namespace lapscope
