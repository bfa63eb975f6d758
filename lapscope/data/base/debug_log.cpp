#include "lapscope/data/base/debug_log.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace lapscope {

namespace {

// The date and time in the user's short date and long time form.
std::string now_text()
{
    const auto now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    const auto length = std::strftime(text, sizeof text, "%x %X", &local);
    return std::string(text, length);
}

}  // namespace

DebugLog::DebugLog(const std::filesystem::path& program_folder) : path_(program_folder / "debug.log")
{
}

bool DebugLog::start_afresh()
{
    opened_ = true;
    file_.reset();
    // Kept open for the whole run: a program started meanwhile must not get it.
    file_.reset(std::fopen(path_.c_str(), "wbe"));
    return file_ != nullptr;
}

void DebugLog::debug_log(std::string_view message)
{
    if (!opened_)
        start_afresh();
    if (!file_)
        return;
    std::string line = message == "BREAK" ? std::string(70, '-') : now_text() + ": " + std::string(message);
    line += "\r\n";
    // Flushed line by line, so the log survives a crash it may help to explain.
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fflush(file_.get());
}

}  // namespace lapscope
