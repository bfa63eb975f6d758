#include "lapscope/platform/qt_settings_store.h"

#include "lapscope/platform/text_codec.h"

#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace lapscope {

namespace {

// A page: enough to meet a full disk, which still takes an empty file.
constexpr std::size_t probe_bytes = 4096;

// The system's reason why nothing can be written beside `file`: its folder cannot be made, or
// an unnamed file in it cannot be made or filled. Empty when all that works, or when the file
// system cannot make unnamed files.
std::string write_failure_reason(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return error.message();
    const int probe = ::open(file.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0)
        return errno == EOPNOTSUPP || errno == EISDIR ? std::string() : std::strerror(errno);
    const std::string block(probe_bytes, ' ');
    const bool filled = ::write(probe, block.data(), block.size()) == static_cast<ssize_t>(block.size()) &&
                        ::fsync(probe) == 0;
    const int reason = errno;
    ::close(probe);
    return filled ? std::string() : std::strerror(reason);
}

// The title names a folder and a file: it must not climb out of the config folder.
QString safe_file_name(const std::string& title)
{
    QString name = to_qstring(title);
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        name.prepend(QLatin1Char('_'));
    return name;
}

QString setting_key(const std::string& section, const std::string& key)
{
    return to_qstring(section) + QLatin1Char('/') + to_qstring(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore(const std::string& application_title, std::filesystem::path key_file)
    : settings_(QSettings::IniFormat, QSettings::UserScope, safe_file_name(application_title),
                safe_file_name(application_title))
    , secrets_(std::move(key_file))
{
}

std::string QtSettingsStore::get(const std::string& section, const std::string& key, const std::string& fallback) const
{
    settings_.sync();  // picks up what another copy of the program wrote
    const QVariant value = settings_.value(setting_key(section, key));
    return value.isValid() ? to_cp1252(value.toString()) : fallback;
}

void QtSettingsStore::save(const std::string& section, const std::string& key, const std::string& value)
{
    settings_.setValue(setting_key(section, key), to_qstring(value));
    write_through();
}

std::string QtSettingsStore::get_path(const std::string& section, const std::string& key) const
{
    settings_.sync();
    const QVariant value = settings_.value(setting_key(section, key));
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return value.toString().toUtf8().toStdString();
}

void QtSettingsStore::save_path(const std::string& section, const std::string& key, const std::string& path)
{
    const QByteArray bytes = QByteArray::fromStdString(path);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    settings_.setValue(setting_key(section, key), utf8.hasError() ? QVariant(bytes) : QVariant(text));
    write_through();
}

std::optional<std::string> QtSettingsStore::get_secret(const std::string& section, const std::string& key) const
{
    const std::string sealed = get(section, key);
    if (sealed.empty())
        return std::string{};
    return secrets_.open(sealed);
}

bool QtSettingsStore::save_secret(const std::string& section, const std::string& key, const std::string& value)
{
    // Never in the clear; and a stored secret that another key may still open is not lost.
    const std::optional<std::string> sealed = secrets_.seal(value);
    if (!sealed)
        return false;
    save(section, key, *sealed);
    return true;
}

std::string QtSettingsStore::secret_key_place() const
{
    return secrets_.key_file().string();
}

std::string QtSettingsStore::file_name() const
{
    return settings_.fileName().toStdString();
}

void QtSettingsStore::check_writable()
{
    if (const std::string reason = write_failure_reason(file_name()); !reason.empty())
        note_failure(reason);
}

void QtSettingsStore::write_through()
{
    settings_.sync();
    // A damaged file reads as a format error; only a failed write is an access error.
    if (settings_.status() == QSettings::AccessError && write_failure_.empty())
        note_failure(write_failure_reason(file_name()));
}

void QtSettingsStore::note_failure(const std::string& reason)
{
    if (!write_failure_.empty())
        return;
    write_failure_ = "The settings file " + file_name() + " cannot be written";
    if (!reason.empty())
        write_failure_ += " (" + reason + ")";
    emit write_failed(write_failure_);
}

}  // namespace lapscope
