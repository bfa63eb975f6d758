#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <filesystem>
#include <string>

namespace lapscope {

// The single-copy rule. The first copy holds a lock file in the user's runtime folder for its
// whole run (a killed holder's lock is found stale) and listens on a local socket whose name
// comes from the lock's path, that is from the runtime folder and the application title; a
// second copy finds the lock taken, calls that socket, and the first copy brings itself to
// the front. So the running copy is found by its application title whatever its window's
// caption is at that moment. The lock's name is a digest of the title, so any title fits a
// file name.
class SingleCopy : public QObject {
    Q_OBJECT
public:
    // `application_title` in Windows-1252; copies with the same title exclude each other.
    explicit SingleCopy(const std::string& application_title);

    enum class Claim {
        first_copy,         // this copy holds the lock and answers calls from later copies
        another_copy_runs,  // the lock is held by a running copy
        failed,             // the lock cannot be made; failure() says why
    };

    // The previous-instance test. A lock left by a killed copy is taken over.
    Claim claim();
    // Why the last claim failed, naming the lock file.
    std::string failure() const;

    // From a second copy: asks the copy running under `application_title` to come to the
    // front. False when no copy answers.
    static bool call_running_copy(const std::string& application_title);
    // The lock that copies handing over under `application_title` take turns on, beside the
    // single-copy lock.
    static std::filesystem::path hand_over_lock_path(const std::string& application_title);

signals:
    void front_requested();

private:
    QString lock_path_;
    QLockFile lock_;
    QLocalServer server_;
    QString server_name_;
};

}  // namespace lapscope
