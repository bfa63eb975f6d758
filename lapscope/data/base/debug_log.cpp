#include "lapscope/data/base/debug_log.h"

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
    file_.close();
    file_.clear();
    file_.open(path_, std::ios::binary | std::ios::trunc);
    return file_.is_open();
}

void DebugLog::debug_log(std::string_view message)
{
    if (!opened_)
        start_afresh();
    if (!file_.is_open())
        return;
    if (message == "BREAK")
        file_ << std::string(70, '-');
    else
        file_ << now_text() << ": " << message;
    // Flushed line by line, so the log survives a crash it may help to explain.
    file_ << "\r\n" << std::flush;
}

}  // namespace lapscope
