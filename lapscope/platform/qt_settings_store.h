#pragma once

#include <QSettings>
#include <string>

#include "lapscope/data/host/settings_store.h"
#include "lapscope/platform/secret_box.h"

namespace lapscope {

// Per-user settings in an INI file under the user's config folder ($XDG_CONFIG_HOME), named
// after the application title; secrets are sealed with the user's key (SecretBox) before they
// are stored. Every save is written through at once, so another copy of the program sees it.
// A value that cannot be written is still read back for the rest of the run.
class QtSettingsStore : public QObject, public SettingsStore {
    Q_OBJECT
public:
    // `application_title` is the translated window title, Windows-1252. Tests seal with a key
    // file of their own.
    explicit QtSettingsStore(const std::string& application_title,
                             std::filesystem::path key_file = SecretBox::default_key_file());

    std::string get(const std::string& section, const std::string& key,
                    const std::string& fallback = {}) const override;
    void save(const std::string& section, const std::string& key, const std::string& value) override;
    // Stored as UTF-8 text, so the file reads as the names do; a path that is not UTF-8 is
    // kept as a byte array.
    std::string get_path(const std::string& section, const std::string& key) const override;
    void save_path(const std::string& section, const std::string& key, const std::string& path) override;
    std::optional<std::string> get_secret(const std::string& section, const std::string& key) const override;
    bool save_secret(const std::string& section, const std::string& key, const std::string& value) override;
    std::string secret_key_place() const override;

    // The INI file, for tests and diagnostics.
    std::string file_name() const;

    // Why the settings file cannot be written, naming it and the system's reason; empty while
    // every write worked. Once a write failed, the store stays unwritable for this run.
    const std::string& write_failure() const { return write_failure_; }
    // Tries whether the settings file's folder takes a file, without touching the settings
    // file; a folder that does not counts as a failed write.
    void check_writable();

signals:
    // Once, at the first write that fails, with write_failure().
    void write_failed(const std::string& failure);

private:
    void write_through();
    void note_failure(const std::string& reason);

    mutable QSettings settings_;
    SecretBox secrets_;
    std::string write_failure_;
};

}  // namespace lapscope
