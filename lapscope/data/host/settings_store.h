#pragma once

#include <optional>
#include <string>

namespace lapscope {

// The per-user settings store (application name = the translated window title), by section
// and key. The platform keeps it in a QSettings file; tests use an in-memory one.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // `fallback` when the key is absent.
    virtual std::string get(const std::string& section, const std::string& key,
                            const std::string& fallback = {}) const = 0;
    virtual void save(const std::string& section, const std::string& key, const std::string& value) = 0;
    // Paths and command lines are the file system's bytes, not Windows-1252 texts; they come
    // back byte for byte. Empty when the key is absent.
    virtual std::string get_path(const std::string& section, const std::string& key) const = 0;
    virtual void save_path(const std::string& section, const std::string& key, const std::string& path) = 0;
    // Secrets in the platform's protected per-user form. Empty when absent; nothing when a
    // stored secret cannot be opened with this installation's key.
    virtual std::optional<std::string> get_secret(const std::string& section, const std::string& key) const = 0;
    // False when the secret could not be sealed; the stored value then stays as it was.
    virtual bool save_secret(const std::string& section, const std::string& key, const std::string& value) = 0;
    // Where the key that seals the secrets is kept, for messages.
    virtual std::string secret_key_place() const = 0;
};

}  // namespace lapscope
