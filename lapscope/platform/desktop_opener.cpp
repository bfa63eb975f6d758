#include "lapscope/platform/desktop_opener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "lapscope/platform/text_codec.h"

extern char** environ;

namespace lapscope {

namespace {

constexpr char opener_program[] = "xdg-open";
// How often a running opener is asked whether it has ended: often while its outcome is
// awaited, seldom once it only has to be reaped.
constexpr int outcome_poll_ms = 50;
constexpr int reap_poll_ms = 1000;

// What the opener gets of this program's descriptors: its standard input from /dev/null, since it
// runs in a session of its own, away from any terminal; this program's output and errors, where
// its complaints belong; and nothing past them, so a viewer left open for hours holds none of
// this program's files.
bool pass_standard_streams_only(posix_spawn_file_actions_t& descriptors)
{
    return posix_spawn_file_actions_addopen(&descriptors, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addclosefrom_np(&descriptors, STDERR_FILENO + 1) == 0;
}

// Starts the opener on `argument`, found on PATH and given no shell. The opener gets its own
// session, as a program started from the desktop does: closing the terminal this program runs
// in does not end the viewer. Nothing when it could not be started.
std::optional<pid_t> start_opener(std::string argument)
{
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t descriptors;
    if (posix_spawn_file_actions_init(&descriptors) != 0) {
        posix_spawnattr_destroy(&attributes);
        return std::nullopt;
    }
    std::string program = opener_program;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0 &&
                         pass_standard_streams_only(descriptors) &&
                         posix_spawnp(&pid, opener_program, &descriptors, &attributes, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&descriptors);
    posix_spawnattr_destroy(&attributes);
    if (!started)
        return std::nullopt;
    return pid;
}

// Watches one opener from the event loop until it has ended and is reaped, so it never stays
// behind as a zombie. Its outcome counts until the grace period has passed or the receiver is
// gone; after that the watch only reaps. Lives under the application object.
class OpenerWatch : public QObject {
    Q_OBJECT
public:
    OpenerWatch(pid_t pid, QObject* receiver, std::function<void()> on_failure)
        : QObject(QCoreApplication::instance())
        , pid_(pid)
        , receiver_(receiver)
        , on_failure_(std::move(on_failure))
    {
        started_.start();
        connect(&poll_, &QTimer::timeout, this, &OpenerWatch::poll);
        poll_.start(outcome_poll_ms);
    }

    bool awaited() const { return static_cast<bool>(on_failure_); }

private:
    void poll()
    {
        int status = 0;
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == 0 || (ended < 0 && errno == EINTR)) {
            if (awaited() && (started_.hasExpired(opener_grace_ms) || !receiver_))
                stop_awaiting();
            return;
        }
        // Ended and reaped (or, should another part have reaped it, gone with an unknown outcome).
        poll_.stop();
        const bool failed = ended == pid_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::function<void()> on_failure = std::exchange(on_failure_, {});
        if (failed && on_failure && receiver_)
            on_failure();
        deleteLater();
    }

    void stop_awaiting()
    {
        on_failure_ = {};
        poll_.setInterval(reap_poll_ms);
    }

    pid_t pid_;
    QPointer<QObject> receiver_;
    std::function<void()> on_failure_;
    QElapsedTimer started_;
    QTimer poll_;
};

void open_with_opener(std::string argument, QObject* receiver, std::function<void()> on_failure)
{
    const std::optional<pid_t> pid = start_opener(std::move(argument));
    if (pid)
        new OpenerWatch(*pid, receiver, std::move(on_failure));
    else
        on_failure();
}

}  // namespace

void open_document(const std::filesystem::path& document, QObject* receiver, std::function<void()> on_failure)
{
    // A full path cannot be taken for one of the opener's options.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(document, error);
    open_with_opener((error ? document : full).string(), receiver, std::move(on_failure));
}

void open_address(const std::string& address, QObject* receiver, std::function<void()> on_failure)
{
    open_with_opener(to_qstring(address).toStdString(), receiver, std::move(on_failure));
}

int openers_awaited()
{
    int count = 0;
    if (const QCoreApplication* application = QCoreApplication::instance())
        for (const OpenerWatch* watch : application->findChildren<OpenerWatch*>(Qt::FindDirectChildrenOnly))
            count += watch->awaited() ? 1 : 0;
    return count;
}

}  // namespace lapscope

#include "desktop_opener.moc"
