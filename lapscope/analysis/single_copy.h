#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <string>

namespace lapscope {

// The single-copy rule. The first copy holds a lock file in the user's runtime folder for its
// whole run (a killed holder's lock is found stale) and listens on a local socket whose name
// comes from the lock's path, that is from the runtime folder and the application title; a
// second copy finds the lock taken, calls that socket, and the first copy brings itself to
// the front. So the running copy is found by its application title whatever its window's
// caption is at that moment.
class SingleCopy : public QObject {
    Q_OBJECT
public:
    // `application_title` in Windows-1252; copies with the same title exclude each other.
    explicit SingleCopy(const std::string& application_title);

    // The previous-instance test: true when no other copy runs; this copy then holds the lock
    // and answers calls from later copies.
    bool claim();

    // From a second copy: asks the copy running under `application_title` to come to the
    // front. False when no copy answers.
    static bool call_running_copy(const std::string& application_title);

signals:
    void front_requested();

private:
    QLockFile lock_;
    QLocalServer server_;
    QString server_name_;
};

} // namespace lapscope
