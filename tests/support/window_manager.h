#pragma once

// openbox on a test's X server, as every driver's desktop has a window manager: it frames
// top-level windows, draws their titles, and moves and focuses them. Its theme is one openbox
// ships with titles set flush left, its gradients made solid, so the start of two title bars
// of one title looks the same whatever their widths. Plain POSIX, so it can start before the
// test's QApplication connects to the display.

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/temp_folder.h"

namespace lapscope {

class WindowManager {
public:
    // Starts openbox on `display` (":5") and waits until it manages the screen.
    explicit WindowManager(const std::string& display) : display_(display)
    {
        const std::string config = folder_.write("rc.xml", R"(<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>lapscope-test</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
</openbox_config>
)");
        write_theme();
        const std::string data_home = folder_.path().string();
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("XDG_DATA_HOME", data_home.c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", "--config-file", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int tries = 0; pid_ > 0 && tries < 100 && !running_; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            running_ = manages_the_screen();
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    // False when openbox is missing or did not take the screen.
    bool running() const { return running_; }

private:
    void write_theme() const
    {
        std::string theme = read_whole_file("/usr/share/themes/Mikachu/openbox-3/themerc").value_or("");
        // "gradient <kind>" becomes "solid".
        for (std::size_t at = theme.find("gradient "); at != std::string::npos; at = theme.find("gradient ", at))
            theme.replace(at, theme.find_first_of(" \n", at + 9) - at, "solid");
        folder_.write("themes/lapscope-test/openbox-3/themerc", theme);
    }

    // A window manager names its check window on the root window once it has taken over.
    bool manages_the_screen() const
    {
        const std::string command = "DISPLAY=" + display_ + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
        FILE* xprop = popen(command.c_str(), "r");
        if (!xprop)
            return false;
        std::string output;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, xprop))
            output += buffer;
        pclose(xprop);
        return output.find("window id") != std::string::npos;
    }

    std::string display_;
    TempFolder folder_;
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace lapscope
