#include "lapscope/analysis/single_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

namespace lapscope {

namespace {

constexpr int call_timeout_ms = 2000;

// A name of fixed length, free of path characters, for the lock file: a digest of the title.
QString title_key(const std::string& application_title)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(application_title),
                                                        QCryptographicHash::Sha256)
                                   .toHex());
}

QString runtime_file(const std::string& application_title, const QString& extension)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime).filePath("lapscope-" + title_key(application_title) + extension);
}

QString lock_path(const std::string& application_title)
{
    return runtime_file(application_title, ".lock");
}

// Abstract socket names are shared by every user and session of the machine: the name is
// made from the lock file's path, so it reaches exactly the copy that holds that lock.
QString server_name(const std::string& application_title)
{
    const QByteArray path = lock_path(application_title).toUtf8();
    return "lapscope-" + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex());
}

}  // namespace

SingleCopy::SingleCopy(const std::string& application_title)
    : lock_path_(lock_path(application_title))
    , lock_(lock_path_)
    , server_name_(server_name(application_title))
{
    lock_.setStaleLockTime(0);  // a lock is stale only when its holder is gone
    server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = server_.nextPendingConnection()) {
            caller->disconnectFromServer();
            caller->deleteLater();
            emit front_requested();
        }
    });
}

SingleCopy::Claim SingleCopy::claim()
{
    if (!lock_.tryLock(0))
        return lock_.error() == QLockFile::LockFailedError ? Claim::another_copy_runs : Claim::failed;
    // Without the socket the copy still runs alone; a later copy then cannot raise it.
    server_.listen(server_name_);
    return Claim::first_copy;
}

std::string SingleCopy::failure() const
{
    const std::string reason = lock_.error() == QLockFile::PermissionError ? "no permission" : "an unknown error";
    return "The single-copy lock " + QFile::encodeName(lock_path_).toStdString() + " cannot be made (" + reason + ")";
}

bool SingleCopy::call_running_copy(const std::string& application_title)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(server_name(application_title));
    if (!socket.waitForConnected(call_timeout_ms))
        return false;
    socket.disconnectFromServer();
    return true;
}

std::filesystem::path SingleCopy::hand_over_lock_path(const std::string& application_title)
{
    return QFile::encodeName(runtime_file(application_title, ".hand-over")).toStdString();
}

}  // namespace lapscope
