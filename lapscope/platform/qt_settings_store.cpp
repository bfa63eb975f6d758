#include "lapscope/platform/qt_settings_store.h"

#include "lapscope/platform/text_codec.h"

#include <QStringDecoder>

namespace lapscope {

namespace {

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

} // namespace

QtSettingsStore::QtSettingsStore(const std::string& application_title, std::filesystem::path key_file)
    : settings_(QSettings::IniFormat, QSettings::UserScope, safe_file_name(application_title),
                safe_file_name(application_title)),
      secrets_(std::move(key_file))
{
}

std::string QtSettingsStore::get(const std::string& section, const std::string& key,
                                 const std::string& fallback) const
{
    settings_.sync();  // picks up what another copy of the program wrote
    const QVariant value = settings_.value(setting_key(section, key));
    return value.isValid() ? to_cp1252(value.toString()) : fallback;
}

void QtSettingsStore::save(const std::string& section, const std::string& key, const std::string& value)
{
    settings_.setValue(setting_key(section, key), to_qstring(value));
    settings_.sync();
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
    settings_.sync();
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

} // namespace lapscope
