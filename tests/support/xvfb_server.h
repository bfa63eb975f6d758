#pragma once

// A private X server for one test: Xvfb picks a free display itself and tells its number
// through a pipe (-displayfd), so parallel test programs never collide. -noreset keeps it from
// resetting when its last client leaves, which would refuse the next test's connection.

#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lapscope {

class XvfbServer {
public:
    // `screen` as Xvfb takes it, e.g. "1024x768x24".
    explicit XvfbServer(const std::string& screen)
    {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0)
            return;
        const std::string fd = std::to_string(pipe_ends[1]);  // nothing allocates after the fork
        pid_ = fork();
        if (pid_ == 0) {
            close(pipe_ends[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                   screen.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipe_ends[1]);
        if (pid_ > 0)
            display_ = read_display_number(pipe_ends[0]);
        close(pipe_ends[0]);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    // Empty when Xvfb is missing or did not start.
    const std::optional<std::string>& display() const { return display_; }

private:
    static std::optional<std::string> read_display_number(int fd)
    {
        std::string number;
        pollfd wait{fd, POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
            number.push_back(c);
        if (number.empty())
            return std::nullopt;
        return ":" + number;
    }

    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

}  // namespace lapscope
