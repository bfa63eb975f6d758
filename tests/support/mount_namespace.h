#pragma once

// A mount namespace of the test's own, where it mounts what users work on (a tmpfs, an overlay over
// two file systems) or hides /proc, without touching the machine's mounts. A child process keeps it
// while it lives; the test's runs enter it in their own child processes, and the test itself sees
// into it through the keeper's /proc entry. Only root may make one, so those tests skip elsewhere.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace lapscope::test {

class MountNamespace {
public:
    // `mount_all` runs inside the new namespace and says whether every mount was made. Nothing
    // where the namespace or a mount cannot be made here.
    static std::optional<MountNamespace> make(const std::function<bool()>& mount_all)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return std::nullopt;
        const pid_t keeper = ::fork();
        if (keeper == 0) {
            const char made = ::unshare(CLONE_NEWNS) == 0 &&
                              ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && mount_all();
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &made, 1);
            while (made)
                ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char made = 0;
        const bool told = keeper > 0 && ::read(ready[0], &made, 1) == 1;
        ::close(ready[0]);
        MountNamespace space(keeper);
        if (!told || !made)
            return std::nullopt;
        return space;
    }

    MountNamespace(MountNamespace&& other) noexcept : keeper_(std::exchange(other.keeper_, -1)) {}
    MountNamespace& operator=(MountNamespace&&) = delete;
    ~MountNamespace()
    {
        if (keeper_ <= 0)
            return;
        ::kill(keeper_, SIGKILL);
        ::waitpid(keeper_, nullptr, 0);
    }

    // In a run's child process, before it drops to another user: from now on it lives in the
    // namespace, in `folder` there.
    bool enter(const std::filesystem::path& folder) const
    {
        const int space = ::open(("/proc/" + std::to_string(keeper_) + "/ns/mnt").c_str(), O_RDONLY | O_CLOEXEC);
        const bool entered = space >= 0 && ::setns(space, CLONE_NEWNS) == 0;
        ::close(space);
        return entered && ::chdir(folder.c_str()) == 0;
    }

    // The path by which the test sees `path` as it is inside the namespace.
    std::filesystem::path seen_inside(const std::filesystem::path& path) const
    {
        return std::filesystem::path("/proc") / std::to_string(keeper_) / "root" / path.relative_path();
    }

private:
    explicit MountNamespace(pid_t keeper) : keeper_(keeper) {}

    pid_t keeper_;
};

}  // namespace lapscope::test
