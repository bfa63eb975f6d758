/*
 * Lets a second copy of the program hand its command line to the running copy, one copy at a time.
 * hand_over_in_turn takes an exclusive flock on a lock file, then polls the LOADME setting and
 * writes its own value once that setting is empty. The lock is freed when the function returns and
 * OpenLockFile's destructor closes the descriptor, which gives the next waiting copy its turn. The
 * wait gives up with a reason once the pending value has stayed unchanged for wait.limit.
 */
#include "lapscope/analysis/hand_over_turn.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "lapscope/analysis/command_line_file.h"
#include "lapscope/analysis/hand_over_setting.h"
#include "lapscope/platform/qt_settings_store.h"

namespace lapscope {

namespace {

// Closing the lock file frees the turn.
class OpenLockFile {
public:
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of child processes.
    explicit OpenLockFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
    }
    OpenLockFile(const OpenLockFile&) = delete;
    OpenLockFile& operator=(const OpenLockFile&) = delete;
    ~OpenLockFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool is_open() const { return fd_ >= 0; }
    // False while another copy holds it; errno says why otherwise.
    bool try_lock() const { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

private:
    int fd_;
};

std::string lock_failure(const std::filesystem::path& lock_file, const char* what)
{
    return "The hand-over lock " + lock_file.string() + " cannot be " + what + " (" + std::strerror(errno) + ")";
}

std::string turn_not_come(const std::string& pending)
{
    // An empty pending value here means the limit ran out while another copy held the lock and
    // LOADME stayed empty.
    if (pending.empty())
        return "Another copy of the program that hands over a file has not finished";
    return "The running copy has not taken the file handed over before it, " + command_line_file(pending).path +
           "; a message in it may be waiting for an answer";
}

}  // namespace

std::string hand_over_in_turn(QtSettingsStore& settings, const std::filesystem::path& lock_file,
                              const std::string& handed_over, const HandOverWait& wait)
{
    const OpenLockFile lock(lock_file);
    if (!lock.is_open())
        return lock_failure(lock_file, "made");
    bool my_turn = false;
    std::string pending_before;
    // Counted in polls: a busy machine only makes the wait longer, never shorter.
    std::chrono::milliseconds unchanged{0};
    // Each pass retries the lock until it is held, then reads LOADME; the write happens only when
    // this copy has the lock and the value is empty.
    for (;;) {
        if (!my_turn) {
            my_turn = lock.try_lock();
            if (!my_turn && errno != EWOULDBLOCK)
                return lock_failure(lock_file, "taken");
        }
        const std::string pending = settings.get_path(hand_over_setting::section, hand_over_setting::key);
        if (my_turn && pending.empty()) {
            settings.save_path(hand_over_setting::section, hand_over_setting::key, handed_over);
            return settings.write_failure();
        }
        // Any change resets the count, for example when the running copy empties LOADME or another
        // copy writes it. With the defaults (limit 15000, poll 100), the wait ends after 150 polls
        // without a change.
        if (pending != pending_before) {
            pending_before = pending;
            unchanged = {};
        } else if (unchanged >= wait.limit) {
            return turn_not_come(pending);
        }
        wait.pause(wait.poll);
        unchanged += wait.poll;
    }
}

}  // namespace lapscope
